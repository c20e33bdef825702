"""Writes the page: the shell with the program inlined where it says
{{{ PROGRAM }}}, the WebAssembly as base64 in a data block (which the
browser's HTML reader only skips over, and the glue decodes), then the
script. One file, nothing fetched.

    inline_page.py SHELL SCRIPT WASM OUTPUT"""

import base64
import re
import sys

MARKER = "{{{ PROGRAM }}}"


def main():
    shell_path, script_path, wasm_path, output_path = sys.argv[1:]
    with open(shell_path, encoding="utf-8") as f:
        shell = f.read()
    with open(script_path, encoding="utf-8") as f:
        script = f.read()
    with open(wasm_path, "rb") as f:
        wasm = base64.b64encode(f.read()).decode("ascii")
    if shell.count(MARKER) != 1:
        sys.exit("%s: expected one %s" % (shell_path, MARKER))
    # Inside a script element these would end it early or change how the
    # rest is read.
    if re.search(r"</script|<!--", script, re.IGNORECASE):
        sys.exit("%s: holds text that cannot stand inside a script element" % script_path)
    program = ('<script type="application/octet-stream" id="wasm">' + wasm + "</script>\n"
               "<script>\n" + script.strip() + "\n</script>")
    with open(output_path, "w", encoding="utf-8", newline="\n") as f:
        f.write(shell.replace(MARKER, program))


if __name__ == "__main__":
    main()
