#!/usr/bin/env python3
"""Holds platform/'s includes against the rooms platform/README.md draws.

Every file of platform/ stands in a room (a sub-folder named in the README's
table); each project include it makes names its own room, a room its row
allows, or rtf/; and no room's arrows lead back to it. Prints each include or
row against that and exits 1 if there is any.
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
ROW = re.compile(r"^\|\s*`([a-z0-9_]+)`\s*\|[^|]*\|([^|]*)\|\s*$", re.MULTILINE)
OUTSIDE_ALLOWED = {"rtf"}


def allowed_arrows(readme: str) -> dict[str, set[str]]:
    return {room: {name.strip() for name in allowed.split(",") if name.strip()}
            for room, allowed in ROW.findall(readme)}


def circles(arrows: dict[str, set[str]]) -> list[str]:
    """Rooms from which the table's arrows lead back to themselves."""
    def reaches(start: str) -> set[str]:
        seen, todo = set(), list(arrows.get(start, ()))
        while todo:
            room = todo.pop()
            if room not in seen:
                seen.add(room)
                todo.extend(arrows.get(room, ()))
        return seen
    return [f"{room}: the table's arrows lead from it back to it" for room in sorted(arrows) if room in reaches(room)]


def wrong_includes(platform: pathlib.Path, arrows: dict[str, set[str]]) -> list[str]:
    wrong = []
    for path in sorted(platform.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        where = path.relative_to(platform)
        if len(where.parts) != 2 or where.parts[0] not in arrows:
            wrong.append(f"{where}: in no room of the table")
            continue
        room = where.parts[0]
        for target in INCLUDE.findall(path.read_text(encoding="utf-8")):
            parts = target.split("/")
            if len(parts) == 1:
                wrong.append(f"{where}: includes \"{target}\" without its room")
            elif parts[0] == "platform":
                other = parts[1] if len(parts) == 3 else None
                if other != room and other not in arrows[room]:
                    wrong.append(f"{where}: includes {target}, but {room} may not include {other}")
            elif parts[0] not in OUTSIDE_ALLOWED:
                wrong.append(f"{where}: includes {target} from outside platform/")
    return wrong


def main() -> int:
    platform = pathlib.Path(sys.argv[1])
    arrows = allowed_arrows((platform / "README.md").read_text(encoding="utf-8"))
    if not arrows:
        print("platform/README.md has no table of rooms")
        return 1
    rooms = {path.name for path in platform.iterdir() if path.is_dir()}
    wrong = [f"{room}/: a room the table does not name" for room in sorted(rooms - arrows.keys())]
    wrong += [f"{room}: named in the table, but no such folder" for room in sorted(arrows.keys() - rooms)]
    wrong += [f"{room}: may include {other}, which is no room" for room, allowed in arrows.items()
              for other in sorted(allowed - arrows.keys())]
    wrong += circles(arrows)
    wrong += wrong_includes(platform, arrows)
    for line in wrong:
        print(line)
    print(f"{len(arrows)} rooms; {len(wrong)} includes or rooms against the table")
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
