// Where the platform tests install the test program and library built with them.
#pragma once

namespace kel::test {

inline constexpr const char16_t* kTestProgram = u"\\Program Files\\Test\\testprog.exe";
inline constexpr const char16_t* kTestLibrary = u"\\Program Files\\Test\\testlib.dll";

}  // namespace kel::test
