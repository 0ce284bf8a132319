#include <qzplatform/home.h>
#include <qzplatform/objects.h>

#include <variant>
#include <vector>

#include "platform/shape.h"
#include "support/process.h"
#include "support/testing.h"

namespace nQZTEST100 {

const nQZQOB100::tClass kShapeClass("nQZTEST100::iShape", nQZQOB100::abstractClassCreate,
                                    nQZQOB100::abstractClassDelete);
const nQZQOB100::tClass& iShape::staticGetClass() { return kShapeClass; }

}  // namespace nQZTEST100

namespace nQZQOB100 {
namespace {

using namespace nQZTest;
using nQZTEST100::iShape;

// Keeps each value with its type, so that a test sees which call wrote it.
using tValue = std::variant<std::string, std::u16string, i8, u8, i16, u16, i32, u32, i64, u64, f32, f64>;

class tValueStream final : public iDataWriter, public iDataReader {
 public:
  std::vector<tValue> values;

  void writeString(std::string_view value, i32& status) noexcept override { put(std::string(value), status); }
  void writeWString(std::u16string_view value, i32& status) noexcept override { put(std::u16string(value), status); }
  void writeI8(i8 value, i32& status) noexcept override { put(value, status); }
  void writeU8(u8 value, i32& status) noexcept override { put(value, status); }
  void writeI16(i16 value, i32& status) noexcept override { put(value, status); }
  void writeU16(u16 value, i32& status) noexcept override { put(value, status); }
  void writeI32(i32 value, i32& status) noexcept override { put(value, status); }
  void writeU32(u32 value, i32& status) noexcept override { put(value, status); }
  void writeI64(i64 value, i32& status) noexcept override { put(value, status); }
  void writeU64(u64 value, i32& status) noexcept override { put(value, status); }
  void writeF32(f32 value, i32& status) noexcept override { put(value, status); }
  void writeF64(f64 value, i32& status) noexcept override { put(value, status); }

  std::string readString(i32& status) noexcept override { return take<std::string>(status); }
  std::u16string readWString(i32& status) noexcept override { return take<std::u16string>(status); }
  i8 readI8(i32& status) noexcept override { return take<i8>(status); }
  u8 readU8(i32& status) noexcept override { return take<u8>(status); }
  i16 readI16(i32& status) noexcept override { return take<i16>(status); }
  u16 readU16(i32& status) noexcept override { return take<u16>(status); }
  i32 readI32(i32& status) noexcept override { return take<i32>(status); }
  u32 readU32(i32& status) noexcept override { return take<u32>(status); }
  i64 readI64(i32& status) noexcept override { return take<i64>(status); }
  u64 readU64(i32& status) noexcept override { return take<u64>(status); }
  f32 readF32(i32& status) noexcept override { return take<f32>(status); }
  f64 readF64(i32& status) noexcept override { return take<f64>(status); }

 private:
  void put(tValue value, i32& status) {
    if (status >= 0) values.push_back(std::move(value));
  }
  template <typename T>
  T take(i32& status) {
    if (status < 0) return T();
    if (_next == values.size() || !std::holds_alternative<T>(values[_next])) {
      status = -1;
      return T();
    }
    return std::get<T>(values[_next++]);
  }
  size_t _next = 0;
};

// A class of every interface the library defines, with state to carry across.
class tLabel final : public iCloneableExternalizable, public iShape {
 public:
  std::u16string text;
  _GUID tag{};
  i32 size = 0;

  i32 area() const noexcept override { return size * static_cast<i32>(text.size()); }
  tObject* clone(i32& status) const noexcept override {
    auto* copy = cast<tLabel>(createObjectInstance<tLabel>(status));
    if (copy != nullptr) *copy = *this;
    return copy;
  }
  void writeExternal(tObjectWriter& writer, i32& status) const noexcept override {
    writer.data().writeWString(text, status);
    writer.writeGUID(tag, status);
    writer.data().writeI32(size, status);
  }
  void readExternal(tObjectReader& reader, i32& status) noexcept override {
    text = reader.data().readWString(status);
    tag = reader.readGUID(status);
    size = reader.data().readI32(status);
  }

  static const tClass& staticGetClass();
  void* ___CPPZOVCast(tClassKey key) noexcept { return castTo<tLabel, iCloneableExternalizable, iShape>(this, key); }
  void* ___CPPZOVDynamicCast(tClassKey key) noexcept override { return ___CPPZOVCast(key); }
  const tClass* getClass(i32& status) const noexcept override { return classIf(*this, status); }
};

const tClass kLabelClass("nQZTEST100::tLabel", createObjectInstance<tLabel>, deleteObjectInstance);
const tClass& tLabel::staticGetClass() { return kLabelClass; }

constexpr _GUID kTag{0x7379266B, 0x4818, 0x4229, {0xB9, 0xA1, 0xE2, 0x08, 0xB8, 0xF3, 0x66, 0xAD}};

TEST(Objects, CastsToEachInterfaceOfTheObject) {
  i32 status = 0;
  const tClass* labelClass = tClass::forName("nQZTEST100::tLabel", status);
  ASSERT_EQ(labelClass, &kLabelClass);
  tObject* object = labelClass->newInstance(status);
  ASSERT_NE(object, nullptr);
  auto* label = cast<tLabel>(object);
  ASSERT_NE(label, nullptr);
  label->text = u"abc";
  label->size = 2;

  // Each interface is a part of its own within the object, so a cast must land on that part.
  EXPECT_EQ(cast<iShape>(object), static_cast<iShape*>(label));
  EXPECT_EQ(cast<iShape>(object)->area(), 6);
  EXPECT_EQ(cast<iExternalizable>(object), static_cast<iExternalizable*>(label));
  EXPECT_EQ(cast<iCloneable>(object), static_cast<iCloneable*>(label));
  EXPECT_EQ(cast<iCloneableExternalizable>(static_cast<iShape*>(label)), label);
  EXPECT_EQ(cast<tObject>(static_cast<iShape*>(label)), static_cast<tObject*>(label));
  EXPECT_EQ(static_cast<iShape*>(label)->getMostDerivedObject(), static_cast<void*>(label));
  EXPECT_EQ(static_cast<iCloneable*>(label)->getClass(status), &kLabelClass);

  tObject* copy = cast<iCloneable>(object)->clone(status);
  ASSERT_NE(cast<tLabel>(copy), nullptr);
  EXPECT_EQ(cast<tLabel>(copy)->text, u"abc");
  labelClass->deleteInstance(copy, status);
  labelClass->deleteInstance(object, status);
  EXPECT_EQ(status, 0);
}

TEST(Objects, RefusesWhatTheObjectIsNot) {
  tObject plain;
  i32 status = 0;
  EXPECT_EQ(cast<iShape>(&plain), nullptr);
  EXPECT_EQ(cast<iShape>(static_cast<tObject*>(nullptr)), nullptr);
  EXPECT_EQ(cast<iShape>(static_cast<tObject*>(nullptr), status), nullptr);
  EXPECT_EQ(status, 0) << "no object is not an object of another class";
  status = 88800;
  EXPECT_EQ(cast<iShape>(&plain, status), nullptr);
  EXPECT_EQ(status, kErrorWrongInterface);
  EXPECT_EQ(cast<tObject>(&plain), &plain);
}

TEST(Objects, AbstractClassesHaveNoInstances) {
  const struct {
    i32 before, after;
  } cases[] = {{0, kErrorAbstractClass}, {88800, kErrorAbstractClass}, {-1, -1}};
  for (const auto& c : cases) {
    i32 status = c.before;
    const tClass* shapeClass = tClass::forName("nQZTEST100::iShape", status);
    EXPECT_EQ(shapeClass != nullptr, c.before >= 0);
    if (shapeClass == nullptr) shapeClass = &iShape::staticGetClass();
    EXPECT_EQ(shapeClass->newInstance(status), nullptr);
    EXPECT_EQ(status, c.after) << c.before;

    // A delete function that fails has nothing it could destroy.
    tObject plain;
    status = c.before;
    shapeClass->deleteInstance(&plain, status);
    EXPECT_EQ(status, c.after) << c.before;
  }
}

TEST(Objects, KeepsTheFirstClassOfAName) {
  const tClass second("nQZTEST100::tLabel", abstractClassCreate, abstractClassDelete);
  i32 status = 0;
  EXPECT_EQ(tClass::forName("nQZTEST100::tLabel", status), &kLabelClass);
  EXPECT_NE(second.getKey(), kLabelClass.getKey());
  {
    const tClass temporary("nQZTEST100::tTemporary", abstractClassCreate, abstractClassDelete);
    EXPECT_EQ(tClass::forName("nQZTEST100::tTemporary", status), &temporary);
  }
  EXPECT_EQ(tClass::forName("nQZTEST100::tTemporary", status), nullptr) << "a class that is gone is not found";
  EXPECT_EQ(status, kErrorUnsupported);
}

TEST(Objects, WritesAnObjectFramedByItsClassAndReadsItBack) {
  tLabel label;
  label.text = u"x";
  label.tag = kTag;
  label.size = -3;
  tValueStream stream;
  tObjectWriter writer(stream);
  i32 status = 0;
  writer.writeObject(label, status);
  ASSERT_EQ(status, 0);
  const std::vector<tValue> expected{std::string("nQZTEST100::tLabel"),
                                     std::u16string(u"x"),
                                     u32{0x7379266B},
                                     u16{0x4818},
                                     u16{0x4229},
                                     u8{0xB9},
                                     u8{0xA1},
                                     u8{0xE2},
                                     u8{0x08},
                                     u8{0xB8},
                                     u8{0xF3},
                                     u8{0x66},
                                     u8{0xAD},
                                     i32{-3}};
  EXPECT_EQ(stream.values, expected);

  tLabel copy;
  tObjectReader reader(stream);
  reader.readObject(copy, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(copy.text, u"x");
  EXPECT_EQ(copy.tag, kTag);
  EXPECT_EQ(copy.size, -3);

  status = -5;
  writer.writeObject(label, status);
  EXPECT_EQ(stream.values.size(), expected.size()) << "an error status writes nothing";
}

TEST(Objects, ReadsNoObjectOfAnotherClass) {
  tValueStream stream;
  stream.values = {std::string("nQZTEST100::tOther"), std::u16string(u"x")};
  tLabel label;
  label.text = u"kept";
  i32 status = 0;
  tObjectReader reader(stream);
  reader.readObject(label, status);
  EXPECT_EQ(status, kErrorUnsupported);
  EXPECT_EQ(label.text, u"kept");
}

// The registry and the loaded drivers are the process's, so these run in a process of their own.
QZ_PROCESS(LoadsTheDriverOfAnUnknownClass) {
  i32 status = 0;
  const tClass* square = tClass::forName(nQZTEST100::kSquareClassName, status);
  ASSERT_NE(square, nullptr);
  EXPECT_EQ(tClass::forName(nQZTEST100::kSquareClassName, status), square);
  tObject* object = square->newInstance(status);
  ASSERT_NE(cast<iShape>(object), nullptr);
  EXPECT_EQ(cast<iShape>(object)->area(), 49);
  EXPECT_EQ(object->getClass(status), square);
  square->deleteInstance(object, status);
  EXPECT_EQ(status, 0);

  const struct {
    const char* name;
    i32 code;
  } failures[] = {{"nQZTEST100::tUnnamed", kErrorUnsupported},
                  {"nQZTEST100::tNotInTheDriver", kErrorUnsupported},
                  {"nQZTEST100::tInAMissingDriver", kErrorLibraryLoad}};
  for (const auto& f : failures) {
    status = 0;
    EXPECT_EQ(tClass::forName(f.name, status), nullptr) << f.name;
    EXPECT_EQ(status, f.code) << f.name;
  }
}

TEST(Objects, LoadsTheDriverThatTheRegistryNamesForAClass) {
  const std::string driver = (nQZPlatform::moduleDirectory() / "qzPlatformTestDriver.so").string();
  writeFile(nQZPlatform::homeDirectory() / "registry.toml",
            "['Software\\Qzarin\\Platform\\Classes']\n"
            "'nQZTEST100::tSquare' = '" +
                driver +
                "'\n"
                "'nQZTEST100::tNotInTheDriver' = '" +
                driver +
                "'\n"
                "'nQZTEST100::tInAMissingDriver' = 'missing.so'\n");
  EXPECT_TRUE(succeedsInNewProcess(LoadsTheDriverOfAnUnknownClass));
}

}  // namespace
}  // namespace nQZQOB100
