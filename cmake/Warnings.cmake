# Every target of ours: warnings are errors, and float expressions are never contracted into
# fused multiply-adds (the demo's formulas are exact to the last bit).
function(set_project_defaults target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion -Werror
    -ffp-contract=off)
endfunction()
