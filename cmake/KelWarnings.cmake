# Warnings for our own code: on, and errors. Third-party headers come in as SYSTEM includes.
function(kel_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Werror
    -Wno-unused-parameter
    -Wno-missing-field-initializers)
endfunction()
