/*
 * Checks the packets of the online game by encoding messages and decoding them again. A packet
 * must come back with its values intact, and its reader must refuse it when it is cut short. For
 * the setup message the reader also takes a limit on the text it accepts, since that message
 * carries whole files.
 */
#include "net/net_messages.h"

#include <gtest/gtest.h>

namespace tandem {
namespace {

TEST(NetMessages, EveryMessageReadsBackAsItWasWritten) {
  SetupMessage setup;
  setup.seed = 0x0123456789ABCDEFull;
  // The explicit length of 8 keeps the zero byte and the x after it. A string built from the
  // literal alone would end after 6 characters, and the test would miss text cut at a zero.
  setup.files = {{"levels\\a.lvl", std::string("line\r\n\0x", 8)}, {"levels\\t.trg", ""}};
  setup.settings = {{"screen", "1024x768"}, {"weather", "rain"}};
  SetupMessage setupBack;
  std::string error;
  ASSERT_TRUE(Decode(Encode(setup), setupBack, 1 << 20, error)) << error;
  EXPECT_EQ(setupBack.seed, setup.seed);
  ASSERT_EQ(setupBack.files.size(), 2u);
  EXPECT_EQ(setupBack.files[0].text, setup.files[0].text);
  EXPECT_EQ(setupBack.settings, setup.settings);

  // The negative advantage and the input with all 16 bits set show that sign and full width
  // survive.
  InputsMessage inputs{7, 99, -3, 5, {1, 0xFFFF, 63}};
  InputsMessage inputsBack;
  ASSERT_TRUE(Decode(Encode(inputs), inputsBack, error)) << error;
  EXPECT_EQ(inputsBack.ack, 7u);
  EXPECT_EQ(inputsBack.advantage, -3);
  EXPECT_EQ(inputsBack.inputs, inputs.inputs);

  ByeMessage bye{ByeReason::kOutOfStep, 930, "x"};
  ByeMessage byeBack;
  ASSERT_TRUE(Decode(Encode(bye), byeBack, error)) << error;
  EXPECT_EQ(byeBack.reason, ByeReason::kOutOfStep);
  EXPECT_EQ(byeBack.frame, 930u);
}

TEST(NetMessages, EveryCutOfAPacketIsRefused) {
  SetupMessage setup;
  setup.files = {{"levels\\a.lvl", "abc"}};
  setup.settings = {{"screen", "1280x1024"}};
  const std::vector<std::vector<uint8_t>> packets = {
      Encode(HelloMessage{}), Encode(setup), Encode(InputsMessage{1, 2, 3, 4, {5, 6}}),
      Encode(HashMessage{30, 77}), Encode(ByeMessage{ByeReason::kLeft, 0, "bye"})};
  for (const std::vector<uint8_t>& packet : packets) {
    // The sizes stop one short of the whole packet, which its own reader would accept. Size 0
    // offers an empty packet.
    for (size_t size = 0; size < packet.size(); ++size) {
      const std::span<const uint8_t> cut(packet.data(), size);
      std::string error;
      HelloMessage hello;
      SetupMessage setupBack;
      InputsMessage inputs;
      HashMessage hash;
      ByeMessage bye;
      const bool read = Decode(cut, hello, error) || Decode(cut, setupBack, 1 << 20, error) ||
                        Decode(cut, inputs, error) || Decode(cut, hash, error) ||
                        Decode(cut, bye, error);
      EXPECT_FALSE(read) << "kind " << int(KindOf(packet)) << " cut at " << size;
    }
    // A surplus byte is refused too: the readers of hashes and inputs must use up the packet
    // exactly.
    std::vector<uint8_t> longer = packet;
    longer.push_back(0);
    std::string error;
    HashMessage hash;
    InputsMessage inputs;
    if (KindOf(packet) == static_cast<uint8_t>(MessageKind::kHash)) {
      EXPECT_FALSE(Decode(longer, hash, error));
    }
    if (KindOf(packet) == static_cast<uint8_t>(MessageKind::kInputs)) {
      EXPECT_FALSE(Decode(longer, inputs, error));
    }
  }
}

TEST(NetMessages, ASetupPastTheTextLimitIsRefused) {
  SetupMessage setup;
  setup.files = {{"levels\\a.lvl", std::string(600, 'a')}, {"levels\\b.trg", std::string(600, 'b')}};
  SetupMessage back;
  std::string error;
  // The limit covers the texts of all files together: 600 + 600 = 1200 just fits. The paths are
  // not counted, or this would already be refused.
  EXPECT_TRUE(Decode(Encode(setup), back, 1200, error));
  EXPECT_FALSE(Decode(Encode(setup), back, 1199, error));
  setup.files.clear();
  // A setup without a file is refused although its 0 bytes of text are within the limit.
  EXPECT_FALSE(Decode(Encode(setup), back, 1200, error));
}

}  // namespace
}  // namespace tandem
