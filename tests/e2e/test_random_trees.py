"""Random trees swept by the real program and compared with a model of the rules written here
from scratch. Set TARNSWEEP_SEED to replay a run; a failure names its seed."""

import os
import random
import time
import unittest

from harness import ON_WINDOWS, TreeTestCase, run, snapshot

LISTED = [".bin", ".csv", ".dat", ".dcache", ".log", ".psolib", ".xpak", ".xpakdata"]
OTHER = [".exe", ".dll", ".pak", ".txt", ".xpa", ".xpakdat", ".bak", "."]
TREES = 10 if ON_WINDOWS else 40


def selected(name):
    # The name alone decides: on Linux a backslash in it is just another character.
    dot = name.rfind(".")
    return dot < 0 or name[dot:] in LISTED


class Node:
    """The model's tree: a folder (children), a file, or a link (target path, absolute)."""

    def __init__(self, kind, target=None):
        self.kind, self.target, self.children = kind, target, {}


def random_name(rng, taken):
    while True:
        stem = rng.choice(["asset", "a", "Data", "shader cache", "日本", "café", "x.y", "..", ".hidden", "v1.2.3"])
        ending = rng.choice([rng.choice(LISTED), rng.choice(LISTED).upper(), rng.choice(LISTED).title(),
                             rng.choice(OTHER), "", rng.choice(LISTED) + ".bak", " " + rng.choice(LISTED)])
        if not ON_WINDOWS and rng.random() < 0.1:
            ending += rng.choice([".", " ."])  # trailing dots: Linux names may end that way
        if not ON_WINDOWS and rng.random() < 0.15:
            # A backslash is part of a Linux name, before or after the last dot.
            stem, ending = rng.choice([(stem + "\\" + ending, ""), (stem, ending + "\\b"), ("saves\\" + stem, ending)])
        name = stem + ending
        # Windows names differ only beyond letter case, and cannot end in a dot or a space.
        key = name.lower() if ON_WINDOWS else name
        if name not in (".", "..") and key not in taken and not (ON_WINDOWS and name[-1] in ". "):
            taken.add(key)
            return name


def random_tree(rng, root, outside):
    """Lays out a random tree on disk below root and returns the model of it."""
    model = Node("dir")
    folders = [(root, model, 0)]
    files, links = [], []
    while folders:
        path, node, depth = folders.pop()
        taken = set()
        for _ in range(rng.randint(0, 7)):
            name = random_name(rng, taken)
            child = os.path.join(path, name)
            roll = rng.random()
            if roll < 0.25 and depth < 4:
                os.mkdir(child)
                node.children[name] = Node("dir")
                folders.append((child, node.children[name], depth + 1))
            elif roll < 0.35:
                links.append((child, node, name))
            else:
                with open(child, "wb") as f:
                    f.write(name.encode())
                if rng.random() < 0.2:
                    os.chmod(child, 0o444)
                node.children[name] = Node("file")
                files.append(child)
    for child, node, name in links:
        target = rng.choice(files + [outside, os.path.join(outside, "precious.log"), os.path.join(root, "missing"), root]
                            if files else [outside, os.path.join(root, "missing")])
        os.symlink(target, child)
        node.children[name] = Node("link", target)
    return model


def exists(model_root, root, path):
    """Whether path still exists in the model (paths outside root always do, but the missing one)."""
    if not path.startswith(root + os.sep) and path != root:
        return os.path.lexists(path)
    node = model_root
    for part in os.path.relpath(path, root).split(os.sep):
        if part == ".":
            continue
        if part not in node.children:
            return False
        node = node.children[part]
    return True


def sweep_model(model_root, root):
    """Applies the rules to the model in the program's order; returns nothing, mutates it."""
    def visit(node, path, is_start):
        for name in sorted(node.children, key=lambda n: n.encode("utf-8")):
            child = node.children[name]
            if child.kind == "dir":
                visit(child, os.path.join(path, name), False)
            elif selected(name):
                reachable = child.kind == "file" or (not ON_WINDOWS and exists(model_root, root, child.target))
                if reachable:
                    del node.children[name]
        if not is_start and not node.children:
            parent = os.path.dirname(path)
            find(parent).children.pop(os.path.basename(path))

    def find(path):
        node = model_root
        rel = os.path.relpath(path, root)
        for part in ([] if rel == "." else rel.split(os.sep)):
            node = node.children[part]
        return node

    visit(model_root, root, True)


def model_paths(node, prefix=""):
    out = set()
    for name, child in node.children.items():
        path = prefix + name
        out.add(path)
        out |= model_paths(child, path + "/")
    return out


class RandomTrees(TreeTestCase):
    def test_random_trees_leave_what_the_rules_say(self):
        seed = int(os.environ.get("TARNSWEEP_SEED", time.time_ns() % 1_000_000_007))
        rng = random.Random(seed)
        outside = self.folder("outside")
        for name in ("precious.log", "keep.exe", "LICENSE"):
            with open(os.path.join(outside, name), "wb") as f:
                f.write(name.encode())
        os.mkdir(os.path.join(outside, "empty"))
        outside_before = snapshot(outside)
        for tree in range(TREES):
            root = self.folder("tree%02d" % tree)
            model = random_tree(rng, root, outside)
            result = run(cwd=root)
            sweep_model(model, root)
            context = f"seed {seed} (set TARNSWEEP_SEED={seed} to replay), tree {tree}"
            self.assertEqual((result.status, result.stdout, result.stderr), (0, b"", b""), context)
            self.assertEqual(set(snapshot(root)), model_paths(model), context)
            self.assertEqual(snapshot(outside), outside_before, context)


if __name__ == "__main__":
    unittest.main()
