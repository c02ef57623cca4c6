#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Usage: split_unity_database.py BUILD OUT

Writes OUT/compile_commands.json: BUILD's compile database with each unity
unit (CMAKE_UNITY_BUILD) replaced by one entry for every source the unit
includes, compiled with the unit's own command, as a build without unity
units would compile it. clang-tidy then checks each source on its own."""
import json
import pathlib
import re
import sys

INCLUDE = re.compile(r'^#include "(.+)"$', re.MULTILINE)


def split(entry):
    unit = pathlib.Path(entry["file"])
    if unit.parent.name != "Unity" or not unit.name.startswith("unity_"):
        return [entry]
    sources = INCLUDE.findall(unit.read_text())
    if not sources:
        sys.exit(f"split_unity_database.py: {unit} includes no source")
    entries = []
    for source in sources:
        split_entry = dict(entry, file=source)
        if "command" in entry:
            split_entry["command"] = entry["command"].replace(str(unit), source)
        else:
            split_entry["arguments"] = [source if a == str(unit) else a for a in entry["arguments"]]
        entries.append(split_entry)
    return entries


def main():
    build, out = map(pathlib.Path, sys.argv[1:3])
    database = json.loads((build / "compile_commands.json").read_text())
    split_database = [e for entry in database for e in split(entry)]
    out.mkdir(parents=True, exist_ok=True)
    (out / "compile_commands.json").write_text(json.dumps(split_database, indent=2) + "\n")


if __name__ == "__main__":
    main()
