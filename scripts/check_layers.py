#!/usr/bin/env python3
"""Checks the #include lines of the tree against its layers.

Each folder stands only on the folders of the layers below it: an include that runs up a layer,
into a folder no layer names, round a cycle between folders, or from a folder into a family it is
not of (the folders both program families share are of none) fails the check.
Prints the layers with what each folder includes, then every fault; exits 1 on a fault.
Usage: scripts/check_layers.py [ROOT]   (ROOT: the source tree, by default this script's parent's)
"""
import pathlib
import re
import sys

# From the bottom up. A folder may include its own files and those of the layers below it; folders
# of one layer may include each other as long as no cycle runs between folders. The viewer and the
# emulated PC stand side by side, each on the machine's services (machine_services/), and the
# families below keep each out of the other.
LAYERS = [
    ("the shared rules, character set, colours, file rule and standard options, and the machine's "
     "services", ["readout/core", "charset", "rgbi", "file_replace", "cli", "machine_services"]),
    ("the logic's services and records, and the 8086 processor",
     ["readout/console", "picture/records", "pc/cpu"]),
    ("the viewer's display code, and the emulated PC's board", ["picture/display", "pc/board"]),
    ("the programs' logic, and the emulated PC's display adapters",
     ["readout", "picture", "picture/dos_viewer", "companion", "pc/adapters"]),
    ("the platforms", ["terminal", "pc"]),
    ("the presenters, VEXLOR's terminal console and the page's shared code",
     ["present", "readout/terminal", "web/shared"]),
    ("the page's programs and their replacements of native files",
     ["web/plates", "web/plates/board", "web/vexlor", "web/vexlor/console", "web/readout"]),
    ("the page's calls from page.js and its chooser of programs", ["web"]),
    ("the picture-program builder", ["tools/builder"]),
    ("mkplate's image input", ["tools/images"]),
    ("the tools and the picture programs' run", ["tools"]),
    ("the tests, benchmarks and fuzz targets", ["tests", "bench", "fuzz"]),
]
# The families of folders. A folder includes nothing of a family it is not of; a folder of several
# families (the machine's services, which the viewer and the PC share; the picture programs'
# presenters and tools, which put the two together) may include any of them. The folders both
# program families use (charset/, cli/, file_replace/, rgbi/, terminal/) include none.
VIEWER_AND_PC = ["machine_services", "present", "web/plates", "tools/builder", "tools/images",
                 "tools"]
FAMILIES = {
    "VEXLOR and readout": ["readout/core", "readout/console", "readout", "readout/terminal",
                           "companion", "web/vexlor/console", "web/readout"],
    "the viewer": ["picture/records", "picture/display", "picture", "picture/dos_viewer"]
                  + VIEWER_AND_PC,
    "the emulated PC": ["pc/cpu", "pc/board", "pc/adapters", "pc", "web/plates/board"]
                       + VIEWER_AND_PC,
}
# The web page (web/) runs programs of both families, as each program's main does one: it is of
# none, and may include all; so are its shared code (web/shared/) and VEXLOR's page
# (web/vexlor/), which draws VEXLOR's screen by the emulated PC's character generator.
SHARED = ["charset", "cli", "file_replace", "rgbi", "terminal"]
# Folders whose sub-folders count as the folder itself.
WHOLE = {"tests", "bench", "fuzz"}
SKIPPED = {".git", ".ci", "cmake", "man", "pictures", "scripts"}
SOURCE_SUFFIXES = {".h", ".cpp"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def folder_of(relative_path: str) -> str:
    parts = relative_path.split("/")[:-1]
    if parts and parts[0] in WHOLE:
        return parts[0]
    return "/".join(parts)


def sources(root: pathlib.Path):
    for path in sorted(root.rglob("*")):
        relative = path.relative_to(root)
        top = relative.parts[0]
        if top in SKIPPED or top.startswith("build") or path.suffix not in SOURCE_SUFFIXES:
            continue
        yield relative.as_posix(), path


def cycles(edges):
    """Each cycle between folders once, as the folders along it from its least one."""
    graph = {}
    for a, b in edges:
        graph.setdefault(a, set()).add(b)
    found = []

    def walk(start, path):
        for nxt in sorted(graph.get(path[-1], ())):
            if nxt == start:
                found.append(list(path))
            elif nxt > start and nxt not in path:
                walk(start, path + [nxt])

    for start in sorted(graph):
        walk(start, [start])
    return found


def main() -> int:
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent)
    rank = {folder: index for index, (_, folders) in enumerate(LAYERS) for folder in folders}
    family = {}
    for name, folders in FAMILIES.items():
        for folder in folders:
            family.setdefault(folder, set()).add(name)
    shared = set(SHARED)
    faults = []
    edges = {}  # (from folder, to folder) -> the first include line that makes it
    for relative, path in sources(root):
        here = folder_of(relative)
        if here not in rank:
            faults.append(f"{relative}: its folder {here or '.'} is in no layer (see LAYERS)")
            continue
        for target in INCLUDE.findall(path.read_text(errors="replace")):
            if "/" not in target:
                target = f"{relative.rsplit('/', 1)[0]}/{target}" if "/" in relative else target
            there = folder_of(target)
            if there == here:
                continue
            if there not in rank:
                faults.append(f'{relative}: includes "{target}", in a folder no layer names')
            elif rank[there] > rank[here]:
                faults.append(f'{relative}: includes "{target}", which runs up from '
                              f"{here} ({LAYERS[rank[here]][0]}) to {there} "
                              f"({LAYERS[rank[there]][0]})")
            elif (here in family or here in shared) and there in family and \
                    not (family[there] & family.get(here, set())):
                faults.append(f'{relative}: includes "{target}": {here} '
                              f"({', '.join(sorted(family.get(here, {'shared'})))}) "
                              f"stands on {there}, a folder of {', '.join(sorted(family[there]))}")
            edges.setdefault((here, there), f'{relative}: "{target}"')
    for cycle in cycles(edges):
        steps = [edges[(a, b)] for a, b in zip(cycle, cycle[1:] + cycle[:1])]
        faults.append(f"a cycle {' -> '.join(cycle + cycle[:1])}: {'; '.join(steps)}")

    for index, (name, folders) in reversed(list(enumerate(LAYERS))):
        print(f"{index + 1:2}. {name}")
        for folder in folders:
            below = sorted({b for (a, b) in edges if a == folder})
            print(f"      {folder + '/':20} on {', '.join(below) if below else 'nothing of the tree'}")
    if faults:
        print(f"\n{len(faults)} include(s) against the layers:")
        for fault in faults:
            print(f"  {fault}")
        return 1
    print("\nEvery include stands on its own folder or a layer below it, in its own family.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
