# Warnings for our own code: on, and errors. Third-party headers come in as SYSTEM includes.
function(kel_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Werror
    -Wno-unused-parameter
    -Wno-missing-field-initializers)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # g++ 12 reports these inside the standard library's own inlined string code (operator+ on
    # std::string) where nothing is wrong: bounds are off, the other three stay plain warnings.
    target_compile_options(${target} PRIVATE
      -Wno-array-bounds -Wno-error=stringop-overflow -Wno-error=stringop-overread -Wno-error=restrict)
    # Sanitizer instrumentation makes g++ 12 report uninitialised values that are not (inside the
    # standard library's own code); the plain build keeps the check.
    if(KEL_SANITIZE)
      target_compile_options(${target} PRIVATE -Wno-maybe-uninitialized)
    endif()
  endif()
endfunction()
