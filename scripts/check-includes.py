#!/usr/bin/env python3
"""Fails when the includes of src/ form a cycle between folders, or a cycle of modules that spans folders.

A module is a header with its source (core/GameManager.h and .cpp); a folder is a top-level folder of
src/. Cycles of modules inside one folder are allowed; the layers of the build stack the folders.
Prints each cycle found and exits 1, else prints one line and exits 0.
"""
import re
import sys
from pathlib import Path

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def module_graph(src):
    graph = {}
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        module = path.relative_to(src).with_suffix("").as_posix()
        edges = graph.setdefault(module, set())
        for target in INCLUDE.findall(path.read_text(errors="replace")):
            if (src / target).is_file():
                edges.add(str(Path(target).with_suffix("").as_posix()))
        edges.discard(module)
    return graph


def strongly_connected(graph):
    """Tarjan's algorithm, iterative; returns the components with more than one node."""
    index, low, stack, on_stack, result = {}, {}, [], set(), []
    counter = 0
    for root in graph:
        if root in index:
            continue
        work = [(root, iter(sorted(graph[root])))]
        index[root] = low[root] = counter
        counter += 1
        stack.append(root)
        on_stack.add(root)
        while work:
            node, children = work[-1]
            advanced = False
            for child in children:
                if child not in graph:
                    continue
                if child not in index:
                    index[child] = low[child] = counter
                    counter += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(graph[child]))))
                    advanced = True
                    break
                if child in on_stack:
                    low[node] = min(low[node], index[child])
            if advanced:
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[node])
            if low[node] == index[node]:
                component = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    component.append(member)
                    if member == node:
                        break
                if len(component) > 1:
                    result.append(sorted(component))
    return result


def folder_of(module):
    return module.split("/")[0] if "/" in module else "."


def main():
    src = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "src"
    modules = module_graph(src)
    folders = {}
    for module, targets in modules.items():
        edges = folders.setdefault(folder_of(module), set())
        edges.update(folder_of(t) for t in targets if folder_of(t) != folder_of(module))
    failures = []
    for component in strongly_connected(folders):
        pairs = {}
        for m in sorted(modules):
            for t in sorted(modules[m]):
                if folder_of(m) in component and folder_of(t) in component and folder_of(m) != folder_of(t):
                    pairs.setdefault((folder_of(m), folder_of(t)), []).append(f"{m} -> {t}")
        links = [f"{a} -> {b}: " + ", ".join(found[:2]) + (" ..." if len(found) > 2 else "")
                 for (a, b), found in sorted(pairs.items())]
        failures.append("folders include each other: " + ", ".join(component) + "\n    " + "\n    ".join(links))
    for component in strongly_connected(modules):
        if len({folder_of(m) for m in component}) > 1:
            failures.append("modules of several folders include each other: " + ", ".join(component))
    for failure in failures:
        print("include cycle: " + failure, file=sys.stderr)
    if failures:
        return 1
    print(f"Include check: {len(modules)} modules in {len(folders)} folders, no cycle across folders")
    return 0


if __name__ == "__main__":
    sys.exit(main())
