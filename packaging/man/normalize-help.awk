# Shapes a --help text for help2man, which fills every paragraph: a usage or exit-code
# line continued on indented lines becomes one line, each example becomes its own
# paragraph (a command continued with "\" stays one), and so does each entry of a
# commands table, whose synopsis may leave one space or none before its description.
function flush() { if (held != "") print held; held = "" }
{
    line = $0
    if (line ~ /^[ \t]*$/) { flush(); mode = ""; print ""; next }
    if (mode == "join" && line ~ /^     /) { sub(/^ +/, " ", line); held = held line; next }
    if (mode == "example" && line ~ /^  [^ ]/) {
        if (held ~ /\\$/) { sub(/^ +/, " ", line); sub(/\\$/, "", held); held = held line; next }
        flush(); if (examples++) print ""; held = line; next
    }
    if (mode == "example" && line ~ /^   / && held ~ /\\$/) {
        sub(/^ +/, " ", line); sub(/ *\\$/, "", held); held = held line; next
    }
    if (mode == "commands" && line ~ /^  [^ ]/) { flush(); if (entries++) print ""; held = line; next }
    # An entry without a description, unindented by split-entries.awk, is an entry all the same.
    if (mode == "commands" && line ~ /^[^ ]/ && line !~ /:$/) { flush(); if (entries++) print ""; held = line; next }
    flush()
    if (line ~ /^(usage|exit codes|Exit status):/) mode = "join"
    else if (line ~ /^examples?:$/) { mode = "example"; examples = 0 }
    else if (line ~ /^commands:$/) { mode = "commands"; entries = 0 }
    else if (line !~ /^ /) mode = ""
    held = line
}
END { flush() }
