// A capability file that declares one class, 0000F11E-0000-0000-0000-00000000000<QZ_CLASS_NUMBER>, and answers nothing
// of it. Built without getAllClasses under QZ_WITHOUT_ALL_CLASSES, and without getFileAttribute under
// QZ_WITHOUT_FILE_ATTRIBUTE, as files of an older kind.
#include <qzplatform/types.h>

namespace {
constexpr _GUID kPartialClass{0x0000F11E, 0, 0, {0, 0, 0, 0, 0, 0, 0, QZ_CLASS_NUMBER}};
}

extern "C" {

#ifndef QZ_WITHOUT_ALL_CLASSES
QZ_EXPORT void getAllClasses(i32* count, _GUID* classes) {
  if (classes != nullptr && *count >= 1) classes[0] = kPartialClass;
  *count = 1;
}
#endif

QZ_EXPORT const void* getClassAttribute(const _GUID*, const char16_t*, u32, u32*, u32*) { return nullptr; }

#ifndef QZ_WITHOUT_FILE_ATTRIBUTE
QZ_EXPORT const void* getFileAttribute(const char16_t*, u32, u32*, u32*) { return nullptr; }
#endif
}
