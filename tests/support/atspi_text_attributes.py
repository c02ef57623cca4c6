#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# Reads a text's attributes as a screen reader does, through AT-SPI
# (pyatspi, Orca's own library): finds the process PID's text named NAME
# and prints, for each OFFSET, one JSON line with the attributes of the run
# around it and the run's start and end. Exits with 2 when no such text
# shows up within 20 seconds.
#   atspi_text_attributes.py PID NAME OFFSET...
import json
import sys
import time

import pyatspi


def find_text(accessible, name, depth=0):
    if accessible is None or depth > 20:
        return None
    if accessible.name == name and accessible.getRole() == pyatspi.ROLE_TEXT:
        return accessible
    for index in range(accessible.childCount):
        found = find_text(accessible.getChildAtIndex(index), name, depth + 1)
        if found is not None:
            return found
    return None


def main():
    pid, name = int(sys.argv[1]), sys.argv[2]
    offsets = [int(offset) for offset in sys.argv[3:]]
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline:
        for application in pyatspi.Registry.getDesktop(0):
            if application is not None and application.get_process_id() == pid:
                text = find_text(application, name)
                if text is not None:
                    reader = text.queryText()
                    for offset in offsets:
                        attributes, start, end = reader.getAttributeRun(offset, False)
                        print(json.dumps({"offset": offset, "attributes": sorted(attributes),
                                          "start": start, "end": end}), flush=True)
                    return 0
        time.sleep(0.2)
    print(f"no text named {name!r} in process {pid}", file=sys.stderr)
    return 2


sys.exit(main())
