/*
 * Sends a status through its external form and back, and checks that code, origin and report items
 * arrive. An object writer or reader sits on a data stream, which in turn sits on a byte array,
 * and the helpers build these layers for both directions. The form comes from a peer, so the later
 * tests feed it cut short or naming classes that are no report items. A failed read must leave the
 * target status unchanged.
 */
#include <qzplatform/codes.h>
#include <qzplatform/guid.h>
#include <qzplatform/tStatus2Description.h>

#include "foundation/qztruv/tVirtualDataReader.h"
#include "foundation/qztruv/tVirtualDataWriter.h"
#include "support/testing.h"

namespace nQZWELM100 {
namespace {

using nQZPlatform::guid;

constexpr _GUID kDevice = guid("6f1d2a40-93b7-4c1e-8a55-0c0ffee00001");

std::vector<u8> externalFormOf(const tStatus2& status) {
  nQZTRUV100::tGrowableArrayWriter bytes;
  nQZTRUV100::tVirtualDataWriter data(bytes);
  nQZQOB100::tObjectWriter writer(data);
  i32 code = 0;
  // The status being written may itself hold an error, so the outcome of the writing goes to a
  // separate code that starts at 0.
  status.writeExternal(writer, code);
  EXPECT_EQ(code, 0);
  return bytes.bytes;
}

// Reads the first `length` bytes into `target`; the code of the read.
i32 readInto(tStatus2& target, const std::vector<u8>& bytes, size_t length) {
  // The range ends at `length` even when the vector holds more, which lets a test cut the form
  // short without copying it.
  nQZTRUV100::tArrayReader range{bytes.data(), static_cast<u32>(length), 0};
  nQZTRUV100::tVirtualDataReader data(range);
  nQZQOB100::tObjectReader reader(data);
  i32 code = 0;
  target.readExternal(reader, code);
  return code;
}

tStatus2 describedError() {
  tStatus2 status;
  tStatus2Description description(status);
  description.addReportItem(177, tWStringReportable(u"Dev\u00E91", status), status);
  description.addReportItem(194, tU32Reportable(std::vector<u32>{3, 4}, status), status);
  description.addReportItem(1, tGUIDReportable(kDevice), status);
  description.addReportItem(173, tEnumPropertyReportable(6271, {10151, -10153}, status), status);
  // Adding an item does nothing useful over an error, so this check comes before the description
  // is used.
  EXPECT_EQ(status.code(), 0);
  tStatus2 raised;
  // The error is raised on a second status, because the first one only tracks the building of the
  // items. The description is local to this function, yet the caller reads it from the returned
  // status.
  raised.setCode(-200552, "qznesk2u", "stringUtilities", 61, &description);
  return raised;
}

TEST(StatusExternalForm, CarriesCodeOriginAndEveryReportItem) {
  const tStatus2 sent = describedError();
  tStatus2 received;
  ASSERT_EQ(readInto(received, externalFormOf(sent), externalFormOf(sent).size()), 0);

  EXPECT_EQ(received.code(), -200552);
  EXPECT_EQ(received.component(), "qznesk2u");
  EXPECT_EQ(received.file(), "stringUtilities");
  EXPECT_EQ(received.line(), 61u);
  const tStatus2Description* got = received.description();
  ASSERT_NE(got, nullptr);
  const tStatus2Description* want = sent.description();
  ASSERT_EQ(got->getReportItemCount(), want->getReportItemCount());
  tStatus2 status;
  for (size_t i = 0; i < want->getReportItemCount(); ++i) {
    // Items are compared by position, so their order has to survive the trip as well as their
    // values.
    EXPECT_EQ(got->getReportItemID(i), want->getReportItemID(i));
    EXPECT_TRUE(got->getReportItem(i).isEqual(want->getReportItem(i), status)) << i;
  }
  EXPECT_EQ(status.code(), 0);
}

TEST(StatusExternalForm, CarriesABareCodeAsBare) {
  for (const i32 code : {0, 7, -88900}) {
    tStatus2 sent;
    sent.setCode(code);
    tStatus2 received;
    // The target starts with an old code and origin. Reading a bare code has to clear the file
    // name too, not just replace the number.
    received.setCode(-1, "old", "old", 1);
    ASSERT_EQ(readInto(received, externalFormOf(sent), externalFormOf(sent).size()), 0);
    EXPECT_EQ(received.code(), code);
    EXPECT_EQ(received.file(), "");
    EXPECT_EQ(received.description(), nullptr);
  }
}

TEST(StatusExternalForm, ChangesNothingWhenTheFormIsCutShort) {
  const std::vector<u8> bytes = externalFormOf(describedError());
  // Tries every length from 0 up to one byte less than the whole form. Each must give a nonzero
  // code and leave the 5 in place, so values may be stored only after the complete form has been
  // read.
  for (size_t length = 0; length < bytes.size(); ++length) {
    tStatus2 received;
    received.setCode(5);
    EXPECT_NE(readInto(received, bytes, length), 0) << length;
    EXPECT_EQ(received.code(), 5) << length;
    EXPECT_EQ(received.description(), nullptr);
  }
}

TEST(StatusExternalForm, CreatesOnlyReportItems) {
  // The stream of a peer names an object of another class where an item should be.
  nQZTRUV100::tGrowableArrayWriter bytes;
  nQZTRUV100::tVirtualDataWriter data(bytes);
  i32 code = 0;
  data.writeString("nQZWELM100::tStatus2", code);
  data.writeI32(-5, code);
  data.writeU8(1, code);
  data.writeString("c", code);
  data.writeString("f", code);
  data.writeU32(1, code);
  data.writeU8(1, code);
  data.writeU32(1, code);  // one item
  data.writeI32(30, code);
  // Everything up to here is shared by all the cases below. Each turn cuts the bytes back to this
  // point and appends another class name.
  const size_t beforeName = bytes.bytes.size();

  for (const char* foreign : {"nQZQOB100::tObject", "nQZWELM100::iVariantReportable", "nQZORVEX100::tPLOVParamBlock",
                              "nQZDEMO100::tNoSuchClass"}) {
    bytes.bytes.resize(beforeName);
    data.writeString(foreign, code);
    data.writeU32(0, code);
    ASSERT_EQ(code, 0);
    tStatus2 received;
    // All four names must end in the same error, and the target must keep its code of 0 although
    // the form carries -5.
    EXPECT_EQ(readInto(received, bytes.bytes, bytes.bytes.size()), kErrorUnsupported) << foreign;
    EXPECT_EQ(received.code(), 0);
  }
}

TEST(StatusExternalForm, ReadsNothingOverAnError) {
  const std::vector<u8> bytes = externalFormOf(describedError());
  tStatus2 received;
  nQZTRUV100::tArrayReader range{bytes.data(), static_cast<u32>(bytes.size()), 0};
  nQZTRUV100::tVirtualDataReader data(range);
  nQZQOB100::tObjectReader reader(data);
  // With an error on entry the read must not take a single byte, which the position shows below.
  i32 code = -1;
  received.readExternal(reader, code);
  EXPECT_EQ(received.code(), 0);
  EXPECT_EQ(range.position, 0u);
}

}  // namespace
}  // namespace nQZWELM100
