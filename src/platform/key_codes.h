#pragma once

namespace tandem {

// The game's key numbers: keyboard scan codes, as keys.ini and the input scripts store them.
inline constexpr int kKeyEscape = 1;
inline constexpr int kKey1 = 2, kKey2 = 3;
inline constexpr int kKeyBackspace = 14;
inline constexpr int kKeyR = 19, kKeyY = 21, kKeyP = 25;
inline constexpr int kKeyReturn = 28;
inline constexpr int kKeyLeftCtrl = 29, kKeyRightCtrl = 157;
inline constexpr int kKeyL = 38, kKeyZ = 44, kKeyC = 46;
inline constexpr int kKeyLeftShift = 42, kKeyRightShift = 54;
inline constexpr int kKeySpace = 57;
inline constexpr int kKeyF1 = 59, kKeyF2 = 60, kKeyF3 = 61, kKeyF4 = 62, kKeyF5 = 63;
inline constexpr int kKeyNumpadMinus = 74, kKeyNumpadPlus = 78;
inline constexpr int kKeyF8 = 66;
inline constexpr int kKeyF12 = 88;
inline constexpr int kKeyPause = 197;
inline constexpr int kKeyUp = 200, kKeyLeft = 203, kKeyRight = 205, kKeyDown = 208;
inline constexpr int kKeyDelete = 211;
inline constexpr int kKeyCount = 256;  // codes run from 0 to 255

}  // namespace tandem
