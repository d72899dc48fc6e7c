# The molvek-text operations that bench/growth.sh and bench/peak_memory.sh
# run, with their arguments; FILE stands for a second text of the same size,
# PATH for the text's file (read-file) and OUT for a file to write (write-file).
# shellcheck disable=SC2034
operations=(
  "count-lines" "counters" "lower" "upper" "sentence-case" "title-case" "concat"
  "remove-empty-lines" "remove-right-spaces" "number-lines" "count-brackets" "reverse"
  "reverse-groups 3" "swap-with-previous beta" "swap-with-next beta" "sort" "sort --descending"
  "sort --lines 2" "sort --order natural" "sort --order numeric" "sort --key 2 --separator ' '"
  "insert-empty-lines" "odd-lines" "even-lines" "extract-lines-with beta" "join-lines"
  "remove-left-spaces" "interleave FILE" "prefix x" "suffix x" "remove-lines-with beta"
  "fragments-before beta" "fragments-after beta" "column" "swap-around ' '" "remove-repeated-lines"
  "line-to-column" "remove-all-repeated-lines" "remove-all-repeated-lines --ignore-case"
  "extract-column 2 --separator ' '" "extract-lines-matching 'be+ta [0-9]'"
  "remove-lines-matching 'be+ta [0-9]'" "replace-all beta BETA" "replace-all --ignore-case beta BETA"
  "replace-all --regex 'b(e)ta' 'B\$1TA'" "find absent-text" "last-index-of absent-text"
  "read-file PATH" "write-file OUT"
)
