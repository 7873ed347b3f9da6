#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace tandem {

// Raised whenever the messages or the simulation change in a way that an older game would not
// follow: two games play together only with the same number.
inline constexpr uint16_t kProtocolVersion = 1;

// The first byte of every packet.
enum class MessageKind : uint8_t {
  kHello = 1,  // both ways, reliable: protocol version and role
  kSetup,      // host to guest, reliable: what the game is
  kReady,      // guest to host, reliable: the level is loaded, play starts
  kInputs,     // both ways, unreliable: the inputs the partner has not acknowledged
  kHash,       // both ways, reliable: the hash of a confirmed frame
  kBye,        // both ways, reliable: the online game ends, and why
};

inline constexpr size_t kMaxSharedFiles = 256;
inline constexpr size_t kMaxPathBytes = 260;
inline constexpr size_t kMaxSettings = 32;
inline constexpr size_t kMaxSettingBytes = 256;
inline constexpr size_t kMaxInputsPerPacket = 64;
inline constexpr size_t kMaxByeText = 512;

struct HelloMessage {
  uint16_t version = kProtocolVersion;
  uint8_t host = 0;  // 1 from the hosting game
};

// A file the level needs, by its game path, with its text.
struct SharedFile {
  std::string path;
  std::string text;
};

struct SetupMessage {
  uint64_t seed = 1;
  std::vector<SharedFile> files;  // the level file first, then the trigger files it loads
  std::vector<std::pair<std::string, std::string>> settings;  // what the simulation reads
};

struct InputsMessage {
  uint32_t ack = 0;          // how many of the receiver's inputs the sender holds, from frame 0
  uint32_t senderFrame = 0;  // the frame the sender is about to play
  int32_t advantage = 0;     // frames the sender thinks it runs ahead of the receiver
  uint32_t first = 0;        // frame of inputs[0]
  std::vector<uint16_t> inputs;
};

struct HashMessage {
  uint32_t frame = 0;
  uint64_t hash = 0;
};

enum class ByeReason : uint8_t { kLeft = 1, kOutOfStep, kRefused, kBroken };

struct ByeMessage {
  ByeReason reason = ByeReason::kLeft;
  uint32_t frame = 0;  // the frame that went out of step
  std::string text;    // what was refused or broken
};

std::vector<uint8_t> Encode(const HelloMessage& message);
std::vector<uint8_t> Encode(const SetupMessage& message);
std::vector<uint8_t> EncodeReady();
std::vector<uint8_t> Encode(const InputsMessage& message);
std::vector<uint8_t> Encode(const HashMessage& message);
std::vector<uint8_t> Encode(const ByeMessage& message);

// The kind of a packet; 0 when it is empty or names no kind.
uint8_t KindOf(std::span<const uint8_t> bytes);

// Each reads a whole packet of its kind; false with what is wrong in error when the packet is
// malformed or past a limit. A level and its trigger files together hold at most textLimit bytes.
bool Decode(std::span<const uint8_t> bytes, HelloMessage& message, std::string& error);
bool Decode(std::span<const uint8_t> bytes, SetupMessage& message, size_t textLimit,
            std::string& error);
bool Decode(std::span<const uint8_t> bytes, InputsMessage& message, std::string& error);
bool Decode(std::span<const uint8_t> bytes, HashMessage& message, std::string& error);
bool Decode(std::span<const uint8_t> bytes, ByeMessage& message, std::string& error);

}  // namespace tandem
