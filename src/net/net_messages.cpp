/*
 * Turns each message struct into one packet and back: a kind byte, then the fields in a fixed
 * order with no names or tags. An Encode and its Decode must therefore agree on order and widths,
 * and changing one means changing the other. The decoders share one path: Open checks the kind and
 * sets the reader behind it, the fields are read, and Close accepts the packet when nothing is
 * left over. A Decode that returns false may already have filled part of the message.
 */
#include "net/net_messages.h"

#include "net/wire.h"

namespace tandem {

namespace {

// Read before the version in a greeting, so another program's packet that happens to begin with
// the same kind byte is turned away.
constexpr uint32_t kMagic = 0x4D444E54;  // "TNDM"

ByteWriter Start(MessageKind kind) {
  ByteWriter writer;
  writer.U8(static_cast<uint8_t>(kind));
  return writer;
}

// Checks the kind byte and hands back a reader after it.
bool Open(std::span<const uint8_t> bytes, MessageKind kind, ByteReader& reader, std::string& error) {
  // KindOf gives 0 for an empty packet, which matches no kind, so subspan(1) below has a byte to
  // skip.
  if (KindOf(bytes) != static_cast<uint8_t>(kind)) {
    error = "a packet of another kind";
    return false;
  }
  reader = ByteReader(bytes.subspan(1));
  return true;
}

// Short of the end, Ok tells surplus bytes from a read that failed, and each gets its own text.
bool Close(const ByteReader& reader, const char* what, std::string& error) {
  if (reader.AtEnd()) return true;
  error = reader.Ok() ? std::string(what) + " with bytes past its end" : std::string("a broken ") + what;
  return false;
}

}  // namespace

uint8_t KindOf(std::span<const uint8_t> bytes) {
  if (bytes.empty()) return 0;
  const uint8_t kind = bytes[0];
  // Relies on the kinds being numbered without gaps; one added after kBye reads as 0 until this
  // bound moves.
  return kind >= static_cast<uint8_t>(MessageKind::kHello) &&
                 kind <= static_cast<uint8_t>(MessageKind::kBye)
             ? kind
             : 0;
}

std::vector<uint8_t> Encode(const HelloMessage& message) {
  ByteWriter writer = Start(MessageKind::kHello);
  writer.U32(kMagic);
  writer.U16(message.version);
  writer.U8(message.host);
  return writer.Bytes();
}

std::vector<uint8_t> Encode(const SetupMessage& message) {
  ByteWriter writer = Start(MessageKind::kSetup);
  writer.U64(message.seed);
  writer.U16(static_cast<uint16_t>(message.files.size()));
  for (const SharedFile& file : message.files) {
    writer.Text(file.path);
    writer.Text(file.text);
  }
  writer.U16(static_cast<uint16_t>(message.settings.size()));
  for (const auto& [name, value] : message.settings) {
    writer.Text(name);
    writer.Text(value);
  }
  return writer.Bytes();
}

// This packet is its kind byte alone and has no Decode; NetPeer::Handle checks its size instead.
std::vector<uint8_t> EncodeReady() { return Start(MessageKind::kReady).Bytes(); }

std::vector<uint8_t> Encode(const InputsMessage& message) {
  ByteWriter writer = Start(MessageKind::kInputs);
  writer.U32(message.ack);
  writer.U32(message.senderFrame);
  writer.I32(message.advantage);
  writer.U32(message.first);
  // One byte is enough because NetPeer::SendInputs puts at most kMaxInputsPerPacket inputs in a
  // message.
  writer.U8(static_cast<uint8_t>(message.inputs.size()));
  for (uint16_t input : message.inputs) writer.U16(input);
  return writer.Bytes();
}

std::vector<uint8_t> Encode(const HashMessage& message) {
  ByteWriter writer = Start(MessageKind::kHash);
  writer.U32(message.frame);
  writer.U64(message.hash);
  return writer.Bytes();
}

std::vector<uint8_t> Encode(const ByeMessage& message) {
  ByteWriter writer = Start(MessageKind::kBye);
  writer.U8(static_cast<uint8_t>(message.reason));
  writer.U32(message.frame);
  // Cut to the length the partner's Decode accepts, so that a long reason does not spoil the
  // goodbye.
  writer.Text(message.text.substr(0, kMaxByeText));
  return writer.Bytes();
}

bool Decode(std::span<const uint8_t> bytes, HelloMessage& message, std::string& error) {
  ByteReader reader(bytes);
  if (!Open(bytes, MessageKind::kHello, reader, error)) return false;
  if (reader.U32() != kMagic) {
    error = "a partner that is not a game of Tandem";
    return false;
  }
  message.version = reader.U16();
  message.host = reader.U8();
  return Close(reader, "greeting", error);
}

bool Decode(std::span<const uint8_t> bytes, SetupMessage& message, size_t textLimit,
            std::string& error) {
  ByteReader reader(bytes);
  if (!Open(bytes, MessageKind::kSetup, reader, error)) return false;
  // Files and settings are appended below, so anything left from earlier use must go first.
  message = SetupMessage{};
  message.seed = reader.U64();
  const size_t fileCount = reader.U16();
  if (fileCount == 0 || fileCount > kMaxSharedFiles) {
    error = "a level sent with " + std::to_string(fileCount) + " files";
    return false;
  }
  size_t textBytes = 0;
  for (size_t k = 0; k < fileCount && reader.Ok(); ++k) {
    SharedFile file;
    file.path = reader.Text(kMaxPathBytes);
    // All files share one limit: with textLimit 100 and a first file of 60 bytes, the second may
    // hold 40. Paths do not count towards it.
    file.text = reader.Text(textLimit - textBytes);
    if (!reader.Ok()) {
      error = "a level past the limits (" + std::to_string(textLimit) + " bytes in all) or broken";
      return false;
    }
    textBytes += file.text.size();
    message.files.push_back(std::move(file));
  }
  const size_t settingCount = reader.U16();
  if (settingCount > kMaxSettings) {
    error = "too many settings";
    return false;
  }
  // A failed read ends the loop without an error of its own; Close reports it.
  for (size_t k = 0; k < settingCount && reader.Ok(); ++k) {
    std::string name = reader.Text(kMaxSettingBytes);
    std::string value = reader.Text(kMaxSettingBytes);
    message.settings.emplace_back(std::move(name), std::move(value));
  }
  return Close(reader, "setup", error);
}

bool Decode(std::span<const uint8_t> bytes, InputsMessage& message, std::string& error) {
  ByteReader reader(bytes);
  if (!Open(bytes, MessageKind::kInputs, reader, error)) return false;
  message.ack = reader.U32();
  message.senderFrame = reader.U32();
  message.advantage = reader.I32();
  message.first = reader.U32();
  const size_t count = reader.U8();
  // The count byte can say up to 255, so it is checked before the resize.
  if (count > kMaxInputsPerPacket) {
    error = "too many inputs in one packet";
    return false;
  }
  message.inputs.resize(count);
  for (uint16_t& input : message.inputs) input = reader.U16();
  return Close(reader, "input packet", error);
}

bool Decode(std::span<const uint8_t> bytes, HashMessage& message, std::string& error) {
  ByteReader reader(bytes);
  if (!Open(bytes, MessageKind::kHash, reader, error)) return false;
  message.frame = reader.U32();
  message.hash = reader.U64();
  return Close(reader, "hash", error);
}

bool Decode(std::span<const uint8_t> bytes, ByeMessage& message, std::string& error) {
  ByteReader reader(bytes);
  if (!Open(bytes, MessageKind::kBye, reader, error)) return false;
  const uint8_t reason = reader.U8();
  // Checked before the cast, so NetPeer::HandleBye switches over named reasons alone.
  if (reason < static_cast<uint8_t>(ByeReason::kLeft) || reason > static_cast<uint8_t>(ByeReason::kBroken)) {
    error = "a goodbye of an unknown kind";
    return false;
  }
  message.reason = static_cast<ByeReason>(reason);
  message.frame = reader.U32();
  message.text = reader.Text(kMaxByeText);
  return Close(reader, "goodbye", error);
}

}  // namespace tandem
