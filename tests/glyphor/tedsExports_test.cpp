/*
 * Checks the flat TEDS exports: the lengths they announce for lists, the forms they use for a
 * missing GUID, and the bit stream stored for a channel. An announced length is an upper bound
 * that can exceed the bytes written, so the two are measured separately. Records are attached to
 * channels such as "Dev1/ai0", which is why the tests name a device Dev1 before they add any.
 */
#include <cstring>

#include "glyphor/flatFixture.h"

namespace nQZTest {
namespace {

constexpr _GUID kKetra16 = nQZPlatform::guid("AF8FA9EB-77DC-50B2-B37A-70874B86BA19");
constexpr char kTEDSC8[] = "7a75ee8d-4e4b-5682-8e3e-953e43f8afa9";
constexpr char kNullText[] = "00000000-0000-0000-0000-000000000000";

struct tSized {
  u32 length = 0;
  size_t written = 0;  // with the NUL
  i32 status = 0;
};

// A list pair: what the length export gives, and how many bytes the getter writes into a buffer of that size.
template <typename Length, typename Getter>
tSized listPair(Length length, Getter getter) {
  tSized sized;
  length(&sized.length, &sized.status);
  // The extra byte keeps the buffer from being empty, and the fill keeps old zeros from ending the
  // text early.
  std::vector<char> buffer(sized.length + 1, 'x');
  getter(buffer.data(), &sized.status);
  sized.written = std::strlen(buffer.data()) + 1;
  return sized;
}

class TedsExports : public testing::Test {
 protected:
  std::string makeCarrier() {
    // Starts zeroed, so the returned string is well formed even if the creation fails and writes
    // nothing.
    char configuration[kGuidTextSize] = {};
    i32 status = 0;
    gxCreateTEDSCarrierConfiguration(_session, kTEDSC8, configuration, &status);
    EXPECT_EQ(status, 0);
    return configuration;
  }

  // The framework builds a new fixture for each test, so every test opens its own session and
  // closes it at the end.
  tHandle _session{openFlat()};
};

TEST_F(TedsExports, SizeTheirListsByTheirOwnRules) {
  const std::string device = createObject(_session, kKetra16);
  // Two more devices of the same kind bring the device lists to three entries. They need no fixed
  // name, because only the first one is addressed by its channels.
  createObject(_session, kKetra16);
  createObject(_session, kKetra16);
  i32 status = 0;
  gxSetDeviceIdentifier(_session, device.c_str(), "Dev1", &status);
  ASSERT_EQ(status, 0);
  // Measured here, before any carrier exists; the table further down is built when two are already
  // there.
  const auto none = listPair([&](u32* length, i32* s) { gxGetSavedTEDSCarriersStringLength(_session, length, s); },
                             [&](char* list, i32* s) { gxGetSavedTEDSCarriers(_session, list, s); });
  makeCarrier();
  makeCarrier();
  char sensor[kGuidTextSize];
  // The identifier of the new record is not needed, so the second call may overwrite the first.
  gxAddTEDSSensorInfo(_session, "", "Dev1/ai0", 0, sensor, &status);
  gxAddTEDSSensorInfo(_session, "", "Dev1/ai1", 1, sensor, &status);
  ASSERT_EQ(status, 0);

  // The bytes written are 36 for each GUID, a bar between them and the NUL: 2 * 36 + 1 + 1 = 74
  // and 3 * 36 + 2 + 1 = 111. The announced lengths are larger and differ by export: 81 fits 40
  // for each GUID plus 1, and 118 fits 39 for each plus 1. Two channels of 8 characters write 18
  // bytes and announce 2 * 9 + 1 = 19.
  const struct {
    const char* what;
    tSized sized;
    u32 length;
    size_t written;
  } cases[] = {
      {"no carriers", none, 1, 1},
      {"two carriers",
       listPair([&](u32* length, i32* s) { gxGetSavedTEDSCarriersStringLength(_session, length, s); },
                [&](char* list, i32* s) { gxGetSavedTEDSCarriers(_session, list, s); }),
       81, 74},
      {"three devices that control TEDS",
       listPair([&](u32* length, i32* s) { gxGetTEDSControllerDaqDevicesStringLength(_session, length, s); },
                [&](char* list, i32* s) { gxGetTEDSControllerDaqDevices(_session, list, s); }),
       118, 111},
      {"three devices that acquire from TEDS",
       listPair([&](u32* length, i32* s) { gxGetTEDSDigitizerDaqDevicesStringLength(_session, length, s); },
                [&](char* list, i32* s) { gxGetTEDSDigitizerDaqDevices(_session, list, s); }),
       118, 111},
      {"two mapped channels of 8 characters",
       listPair([&](u32* length, i32* s) { gxGetMappedPhysicalChannelsStringLength(_session, length, s); },
                [&](char* list, i32* s) { gxGetMappedPhysicalChannels(_session, list, s); }),
       19, 18},
      {"the records of Dev1",
       listPair(
           [&](u32* length, i32* s) { gxGetTEDSSensorInfoObjectsForDeviceStringLength(_session, "Dev1", length, s); },
           [&](char* list, i32* s) { gxGetTEDSSensorInfoObjectsForDevice(_session, "Dev1", list, s); }),
       81, 74},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.sized.length, c.length) << c.what;
    EXPECT_EQ(c.sized.written, c.written) << c.what;
    EXPECT_EQ(c.sized.status, 0) << c.what;
  }
}

TEST_F(TedsExports, WriteANullCommunicatorAsTheirRulesSay) {
  const std::string carrier = makeCarrier();
  // The initial text proves that the first export really writes its empty answer.
  char communicator[kGuidTextSize] = "untouched";
  char name[64] = {};
  u32 number = 9;
  i32 status = 0;
  gxGetTEDSCarrierCommunicator(_session, carrier.c_str(), communicator, &status);
  EXPECT_STREQ(communicator, "");
  // The same missing communicator is reported in another form here, as the null GUID text instead
  // of an empty string. Code that tests for "none" has to know which export it called.
  gxGetTEDSCarrierParameters(_session, carrier.c_str(), communicator, name, &number, &status);
  EXPECT_STREQ(communicator, kNullText);
  EXPECT_STREQ(name, "");
  EXPECT_EQ(number, 0U);
  char product[kGuidTextSize];
  gxGetTEDSCarrierFromCarrierConfiguration(_session, carrier.c_str(), product, &status);
  // A bare GUID text of 32 digits and 4 hyphens, without braces.
  EXPECT_EQ(std::strlen(product), 36U);
  EXPECT_EQ(status, 0);
}

TEST_F(TedsExports, PassTheBitStreamAndItsValueThrough) {
  const std::string device = createObject(_session, kKetra16);
  i32 status = 0;
  gxSetDeviceIdentifier(_session, device.c_str(), "Dev1", &status);
  char sensor[kGuidTextSize];
  gxAddTEDSSensorInfo(_session, "", "Dev1/ai0", 0, sensor, &status);
  ASSERT_EQ(status, 0);

  u32 value = 77;
  u32 length = 9;
  // 0xEE marks bytes that were never written. The array is one byte longer than the stream stored
  // later, so an overrun would show.
  u8 bytes[4] = {0xEE, 0xEE, 0xEE, 0xEE};
  gxGetTEDSBitstreamLength(_session, "Dev1/ai0", &value, &length, &status);
  gxGetTEDSBitstream(_session, "Dev1/ai0", &value, bytes, &status);
  EXPECT_EQ(length, 0U);
  // The length does become 0 without a stream, so it is the length that tells whether the value
  // and the bytes mean anything.
  EXPECT_EQ(value, 77U) << "no stream leaves the value";
  EXPECT_EQ(bytes[0], 0xEE) << "and writes nothing";

  const u8 stored[] = {1, 2, 3};
  // The 3 is the number of bytes and the 5 is the value stored beside them; they come back
  // separately, as length and value.
  gxSetTEDSBitstream(_session, "Dev1/ai0", 3, 5, stored, &status);
  gxGetTEDSBitstreamLength(_session, "Dev1/ai0", &value, &length, &status);
  // The getter is given no buffer size, so the caller must provide at least as many bytes as the
  // length export reports.
  gxGetTEDSBitstream(_session, "Dev1/ai0", &value, bytes, &status);
  EXPECT_EQ(length, 3U);
  EXPECT_EQ(value, 5U);
  EXPECT_EQ(std::vector<u8>(bytes, bytes + 4), (std::vector<u8>{1, 2, 3, 0xEE}));
  EXPECT_EQ(status, 0);
  gxSetTEDSBitstream(_session, "Dev1/ai0", 3, 5, nullptr, &status);
  EXPECT_EQ(status, kErrorNullArgument);

  // Fresh statuses, because the shared one now holds the error of the null argument.
  i32 unknown = 0;
  EXPECT_EQ(gxGetCanDaqDeviceDigitizeTEDS(0x1234, device.c_str(), &unknown), 0U);
  EXPECT_EQ(unknown, kErrorInvalidHandle);
  i32 known = 0;
  EXPECT_EQ(gxGetCanDaqDeviceDigitizeTEDS(_session, device.c_str(), &known), 1U);
  EXPECT_EQ(known, 0);
}

}  // namespace
}  // namespace nQZTest
