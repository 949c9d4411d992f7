# Warnings for our own code: on, and errors. Third-party headers come in as SYSTEM includes.
function(kel_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Werror
    -Wno-unused-parameter
    -Wno-missing-field-initializers)
  # Sanitizer instrumentation makes g++ 12 report uninitialised values that are not (inside the
  # standard library's own code); the plain build keeps the check.
  if(KEL_SANITIZE)
    target_compile_options(${target} PRIVATE -Wno-maybe-uninitialized)
  endif()
endfunction()
