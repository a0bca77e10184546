# Reads a --help text and gives every entry of a table at least two spaces between its name
# and its description, which is how help2man tells an entry from prose. A table is a block
# of lines between empty lines; its description column is the one most of its entries use.
# An entry whose name fills the column up to one space ("TAMREL_SANDBOX_WALLET_PASSWORD the
# password ...", "odtool object FILE [--keep-semicolons] the text ...") would otherwise be
# taken for a line of the paragraph before it.
function entry_column(line) {
    if (match(line, /^  [^ ]+( [^ ]+)*  +[^ ]/)) return RLENGTH
    return 0
}
function flush_block(    i, c, best, count, n) {
    best = 0; n = 0
    delete count
    for (i = 1; i <= lines; i++) if ((c = entry_column(block[i])) > 0 && ++count[c] > n) { n = count[c]; best = c }
    for (i = 1; i <= lines; i++) {
        line = block[i]
        if (best > 3 && entry_column(line) == 0 && line ~ /^  [^ ]/ && length(line) > best &&
            substr(line, best - 1, 1) == " " && substr(line, best - 2, 1) != " " && substr(line, best, 1) != " ")
            line = substr(line, 1, best - 1) " " substr(line, best)
        # An entry of such a table without a description of its own ("fault list NAME") loses
        # its indent: help2man would print an indented line with nothing beside it as part of
        # the description above it, and prints an unindented one level with the entries'
        # names. A name alone above its indented description stays as it is.
        else if (best > 3 && entry_column(line) == 0 && line ~ /^  [^ ]/ && block[i + 1] !~ /^   +[^ ]/)
            line = substr(line, 3)
        print line
    }
    lines = 0
}
/^[ \t]*$/ { flush_block(); print; next }
{ block[++lines] = $0 }
END { flush_block() }
