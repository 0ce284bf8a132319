#include <qzplatform/codes.h>
#include <qzplatform/guid.h>
#include <qzplatform/tStatus2Description.h>

#include <memory>

#include "support/allocations.h"
#include "support/testing.h"

namespace nQZWELM100 {
namespace {

using nQZPlatform::guid;

// Records how an item asked to be rendered.
class tRecordingTranslator : public iReportableTranslator {
 public:
  std::u16string openingText(const iVariantReportable&, tStatus2&) override { return u"<"; }
  void markItemStart(const iVariantReportable&, size_t position, tStatus2&) override { start = position; }
  std::u16string separatorText(tStatus2&) override { return u"|"; }
  std::u16string valueText(std::u16string_view value, tStatus2&) override { return u"s:" + std::u16string(value); }
  std::u16string valueText(u32 value, tStatus2& status) override {
    if (value == failOn) status.setCode(-1);
    return u"u";
  }
  std::u16string valueText(i32, tStatus2&) override { return u"i"; }
  std::u16string valueText(const _GUID&, tStatus2&) override { return u"g"; }

  size_t start = 0;
  u32 failOn = ~0u;
};

class tEmptyAwareTranslator final : public tRecordingTranslator, public iReportableTranslatorForEmptyContainers {
 public:
  std::u16string emptyContainerText(tStatus2&) override { return u"[]"; }
};

std::u16string rendered(const iVariantReportable& item, iReportableTranslator&& translator) {
  std::u16string output = u"..";
  tStatus2 status;
  item.translate(translator, output, status);
  EXPECT_EQ(status.code(), 0);
  return output;
}

TEST(ReportItems, AreEqualOnlyForTheSameClassAndValues) {
  tStatus2 status;
  const tWStringReportable upper(u"ABC", status);
  const tWStringReportable sameUpper(std::u16string(u"ABC"), status);
  const tWStringReportable lower(u"abc", status);
  const tWStringReportable two(std::vector<std::u16string>{u"ABC", u"d"}, status);
  const tU32Reportable number(5, status);
  const tU32Reportable sameNumber(5, status);
  const tGUIDReportable id(guid("0cba1f0e-7dd3-4f12-9a55-0123456789ab"));
  const tEnumPropertyReportable property(6271, {10151, 10153}, status);
  const tEnumPropertyReportable otherProperty(6272, {10151, 10153}, status);
  ASSERT_EQ(status.code(), 0);

  const struct {
    const iVariantReportable& a;
    const iVariantReportable& b;
    bool equal;
  } cases[] = {
      {upper, sameUpper, true},   {upper, lower, false},  {upper, two, false}, {number, sameNumber, true},
      {number, upper, false},     {upper, number, false}, {id, id, true},      {property, otherProperty, false},
      {property, property, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.a.isEqual(c.b, status), c.equal);
    EXPECT_EQ(status.code(), 0);  // items of different classes are merely unequal
  }

  tStatus2 failed;
  failed.setCode(-3);
  EXPECT_FALSE(upper.isEqual(sameUpper, failed));
}

TEST(ReportItems, CloneThroughTheirClass) {
  tStatus2 status;
  const tWStringReportable name(std::vector<std::u16string>{u"Dev1", u"Dev2"}, status);
  const tEnumPropertyReportable property(6271, {10151, 10153}, status);
  for (const iVariantReportable* item : std::vector<const iVariantReportable*>{&name, &property}) {
    i32 code = 0;
    nQZQOB100::tObject* copy = item->clone(code);
    ASSERT_NE(copy, nullptr);
    const auto* reportable = nQZQOB100::cast<iVariantReportable>(copy);
    ASSERT_NE(reportable, nullptr);
    EXPECT_NE(reportable, item);
    EXPECT_TRUE(reportable->isEqual(*item, status));
    copy->getClass(code)->deleteInstance(copy, code);
    EXPECT_EQ(code, 0);
  }

  i32 failed = -1;
  EXPECT_EQ(name.clone(failed), nullptr);
}

TEST(ReportItems, TranslateTheirValuesInOrder) {
  tStatus2 status;
  EXPECT_EQ(rendered(tWStringReportable(std::vector<std::u16string>{u"a", u"b"}, status), tRecordingTranslator()),
            u"..<s:a|s:b");
  EXPECT_EQ(rendered(tEnumPropertyReportable(1, {2, 3, 4}, status), tRecordingTranslator()), u"..<i|i|i");
  EXPECT_EQ(rendered(tGUIDReportable(), tRecordingTranslator()), u"..<g");

  tRecordingTranslator marking;
  std::u16string output = u"abc";
  tU32Reportable(7, status).translate(marking, output, status);
  EXPECT_EQ(marking.start, 4u);  // after the opening text

  // A translator that fails stops the item at once.
  tRecordingTranslator failing;
  failing.failOn = 2;
  output.clear();
  tU32Reportable(std::vector<u32>{1, 2, 3}, status).translate(failing, output, status);
  EXPECT_EQ(status.code(), -1);
  EXPECT_EQ(output, u"<u|u");
}

TEST(ReportItems, AskForTheEmptyContainerTextOnlyWhenEmpty) {
  tStatus2 status;
  const tWStringReportable empty(std::vector<std::u16string>{}, status);
  EXPECT_EQ(rendered(empty, tEmptyAwareTranslator()), u"..<[]");
  EXPECT_EQ(rendered(empty, tRecordingTranslator()), u"..<");
  EXPECT_EQ(rendered(tU32Reportable(3, status), tEmptyAwareTranslator()), u"..<u");

  tPlainTextTranslator plain;
  std::u16string output;
  empty.translate(plain, output, status);
  tU32Reportable(std::vector<u32>{1, 20}, status).translate(plain, output, status);
  tGUIDReportable(guid("0CBA1F0E-7DD3-4F12-9A55-0123456789AB")).translate(plain, output, status);
  EXPECT_EQ(output, u"(none)1, 200cba1f0e-7dd3-4f12-9a55-0123456789ab");
}

TEST(ReportItems, SayWhoseTextRanOutOfMemory) {
  tStatus2 status;
  const tWStringReportable name(u"Dev1", status);
  const tU32Reportable index(3, status);
  ASSERT_EQ(status.code(), 0);
  // Text items are the library's; number items come from the string utilities that make them.
  const struct {
    const iVariantReportable& item;
    std::string_view component;
  } cases[] = {{name, "qzorvexu"}, {index, "qznesk2u"}};
  for (const auto& c : cases) {
    tPlainTextTranslator plain;
    std::u16string output(7, u'.');  // full, so that any text appended needs memory
    tStatus2 translated;
    {
      const nQZTest::tFailingAllocations failing(1);
      c.item.translate(plain, output, translated);
    }
    EXPECT_EQ(translated.code(), kErrorOutOfMemory) << c.component;
    EXPECT_EQ(translated.component(), c.component);
    EXPECT_EQ(translated.file(), "tIntrinsicTypeReportable");
  }
}

TEST(StatusDescription, TravelsWithTheStatusAsACopy) {
  tStatus2 status;
  auto description = std::make_unique<tStatus2Description>(status);
  description->addReportItem(177, tWStringReportable(u"A.B", status), status);
  description->addReportItem(194, tU32Reportable(1, status), status);
  description->addReportItem(177, tWStringReportable(u"later", status), status);
  ASSERT_EQ(status.code(), 0);

  tStatus2 raised;
  raised.setCode(-200552, "qznesk2u", "stringUtilities", 40, description.get());
  description.reset();  // the status keeps its own copy

  const tStatus2 copy = raised;
  ASSERT_NE(copy.description(), nullptr);
  EXPECT_EQ(copy.description()->getReportItemCount(), 3u);
  const auto* name = copy.description()->findReportItem<tWStringReportable>(177);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->getValues(), std::vector<std::u16string>{u"A.B"});  // the first under its id
  const auto* index = copy.description()->findReportItem<tU32Reportable>(194);
  ASSERT_NE(index, nullptr);
  EXPECT_EQ(index->getValues(), std::vector<u32>{1});
  EXPECT_EQ(copy.description()->findReportItem<tU32Reportable>(177), nullptr);  // another class
  EXPECT_EQ(copy.description()->findReportItem(5), nullptr);
}

TEST(StatusDescription, AddsNothingOverAnError) {
  tStatus2 status;
  tStatus2Description description(status);
  status.setCode(-1);
  description.addReportItem(1, tU32Reportable(1, status), status);
  EXPECT_EQ(description.getReportItemCount(), 0u);
}

}  // namespace
}  // namespace nQZWELM100
