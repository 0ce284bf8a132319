# Language, warnings and sanitizers, and the layout of the build tree, which is that of the installed tree.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_C_STANDARD 99)
set(CMAKE_C_STANDARD_REQUIRED ON)
set(CMAKE_C_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_CXX_FLAGS_DEBUG "-g1 -D_GLIBCXX_ASSERTIONS")

# Four-character codes such as ' sim' are part of the device tree's vocabulary. GCC 12 reports overlapping copies
# in std::string that are not there, and, once it inlines or instruments, uninitialized members of strings that have
# been moved from; the sanitizers and clang-tidy look for real ones. Clang reports the deprecated helpers that GCC 12's
# own algorithms use inside the standard headers; the GCC builds still report any that the project uses.
add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Werror -Wno-multichar -Wno-missing-field-initializers
                    $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict> $<$<CXX_COMPILER_ID:GNU>:-Wno-maybe-uninitialized>
                    $<$<CXX_COMPILER_ID:Clang>:-Wno-four-char-constants>
                    $<$<CXX_COMPILER_ID:Clang>:-Wno-deprecated-declarations>)

set(QZ_SANITIZE "" CACHE STRING "Sanitizers to build with, as -fsanitize takes them")
if(QZ_SANITIZE)
  add_compile_options(-fsanitize=${QZ_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${QZ_SANITIZE})
  # Clang links the C++ part of the sanitizers' run time, and what it stands on, only into C++ programs; a C program
  # needs it for the library.
  add_link_options("$<$<AND:$<C_COMPILER_ID:Clang>,$<LINK_LANGUAGE:C>>:-fsanitize-link-c++-runtime;-lstdc++>")
  # The sanitizers' run-time libraries are not linked into shared objects, so their symbols stay undefined there.
  set(QZ_NO_UNDEFINED "")
else()
  set(QZ_NO_UNDEFINED LINKER:-z,defs)
endif()

find_program(QZ_CCACHE ccache)
if(QZ_CCACHE)
  # Relative paths let several checkouts share one cache.
  set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 ${QZ_CCACHE})
endif()

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib)
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)
set(QZ_MODULE_DIR ${PROJECT_BINARY_DIR}/lib/qzarin)
set(QZ_INSTALL_MODULE_DIR lib/qzarin)
