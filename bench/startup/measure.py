"""Starts the bare WebKitGTK shell and the program alternately and compares start-up time and memory.

Both print "startup: <event> <ns since the epoch>" lines: the shell "dom-content-loaded" of its empty
page and "page-painted" once the task after the next frame runs; the program also "sign-in-ready"
when the sign-in form's username field has the focus, "sign-in-painted" once the task after the
frame that follows it runs, and "rendering-<path>", the rendering path it took. Memory is the summed
PSS of a run's processes one second after its last event, CPU their user and system time when the
form is usable. STARTUP_TIMELINE=1 also has the program report the steps of its start-up ("ui:…"
from the UI process, "web:…" from the page) and prints each step's median; the page's own
phases (PHASES below, from its navigation entries and performance marks) are printed every run.
STARTUP_COMPARE="label=path;…" runs other builds of the program alongside, and
STARTUP_RENDERINGS="composited-gpu" this build again on those rendering paths,
STARTUP_ENVS="label=NAME=value,NAME=value;…" this build again with those variables set (the
engine's JSC_… options), and
STARTUP_WINDOWS ("1280x800,1024x600") the window sizes, each a run of its own.
"""
import os, select, shutil, signal, statistics, subprocess, sys, tempfile, time

bare, program, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
GOAL_MS, GOAL_PAINTED_MS, GOAL_MB = 150, 250, 30
TIMEOUT_S = 30
TIMELINE = bool(os.environ.get("STARTUP_TIMELINE"))


def descendants(pid):
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                stat = open(f"/proc/{entry}/stat").read()
                ppid = int(stat[stat.rindex(")") + 2:].split()[1])
                children.setdefault(ppid, []).append(int(entry))
            except OSError:
                pass
    found, todo = [], [pid]
    while todo:
        p = todo.pop()
        found.append(p)
        todo.extend(children.get(p, []))
    return found


TICK_MS = 1000 / os.sysconf("SC_CLK_TCK")


def cpu_ms(pids):
    total = 0
    for p in pids:
        try:
            stat = open(f"/proc/{p}/stat").read()
            fields = stat[stat.rindex(")") + 2:].split()
            total += int(fields[11]) + int(fields[12])  # utime, stime
        except OSError:
            pass
    return total * TICK_MS


def pss_mb(pids):
    total = 0
    for p in pids:
        try:
            for line in open(f"/proc/{p}/smaps_rollup"):
                if line.startswith("Pss:"):
                    total += int(line.split()[1])
        except OSError:
            pass
    return total / 1024


# What the PSS is made of: each process by its kind (the UI process, the web and network processes)
# and, within it, its heaps (anonymous: malloc, the JavaScript heap, the engine's caches), its library
# and font pages (file) and its shared memory (the window's backing store between web and UI process).
KINDS = ("Pss_Anon", "Pss_File", "Pss_Shmem")


def pss_parts(pids):
    parts = {}
    for p in pids:
        try:
            name = open(f"/proc/{p}/comm").read().strip()
            if name.startswith("WebKitWebProces"):
                name = "web process"
            elif name.startswith("WebKitNetworkPr"):
                name = "network process"
            elif name not in ("xvfb-run", "Xvfb"):
                name = "UI process"
            for line in open(f"/proc/{p}/smaps_rollup"):
                key, _, value = line.partition(":")
                if key in KINDS:
                    parts[f"{name} {key.removeprefix('Pss_').lower()}"] = parts.get(f"{name} {key.removeprefix('Pss_').lower()}", 0) + int(value.split()[0]) / 1024
        except OSError:
            pass
    return parts


class Variant:
    def __init__(self, name, binary, events, window, rendering=None, extra_env=None):
        self.name, self.binary, self.events, self.rendering = name, binary, events, rendering
        self.extra_env = extra_env or {}
        self.window = window
        # The CPU time of all its processes is read when this one arrives.
        self.ready = "sign-in-ready" if "sign-in-ready" in events else "dom-content-loaded"
        self.home = tempfile.mkdtemp(prefix="velmora-startup-")
        self.results = []
        self.path = None

    def run(self):
        env = dict(os.environ, XDG_DATA_HOME=f"{self.home}/data", XDG_CACHE_HOME=f"{self.home}/cache")
        env.pop("VELMORA_BENCH_RENDERING", None)
        env["VELMORA_BENCH_WINDOW"] = self.window
        env.pop("VELMORA_BENCH_TIMELINE", None)
        if TIMELINE:
            env["VELMORA_BENCH_TIMELINE"] = "1"
        if self.rendering is not None:
            env["VELMORA_BENCH_RENDERING"] = self.rendering
        env.update(self.extra_env)
        started = time.time_ns()
        proc = subprocess.Popen([self.binary], env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                start_new_session=True)
        try:
            seen, pending = {}, b""
            deadline = time.monotonic() + TIMEOUT_S
            while not all(e in seen for e in self.events):
                if not select.select([proc.stdout], [], [], max(0, deadline - time.monotonic()))[0]:
                    raise RuntimeError(f"{self.name}: no {self.events} within {TIMEOUT_S} s (saw {list(seen)})")
                chunk = os.read(proc.stdout.fileno(), 4096)
                if not chunk:
                    raise RuntimeError(f"{self.name} ended before {self.events}")
                pending += chunk
                *lines, pending = pending.split(b"\n")
                for line in lines:
                    parts = line.decode().split()
                    if len(parts) == 3 and parts[0] == "startup:":
                        if parts[1].startswith("rendering-"):
                            self.path = parts[1].removeprefix("rendering-")
                        else:
                            seen.setdefault(parts[1], (int(parts[2]) - started) / 1e6)
                if "cpu" not in seen and self.ready in seen:
                    seen["cpu"] = cpu_ms(descendants(proc.pid))
            time.sleep(1.0)  # painted; let the processes settle
            pids = descendants(proc.pid)
            return {**seen, "pss": pss_mb(pids), **{"pss:" + k: v for k, v in pss_parts(pids).items()}}
        finally:
            os.killpg(proc.pid, signal.SIGKILL)
            proc.wait()

    def median(self, key):
        return statistics.median(r[key] for r in self.results)

    def spread(self, key):
        values = [r[key] for r in self.results]
        return f"{min(values):.0f}–{max(values):.0f}"


PROGRAM_EVENTS = ["dom-content-loaded", "sign-in-ready", "sign-in-painted", "timeline-end"]

# The page's own phases, from the engine's timing of the page: each one's end, in the page's order.
PHASES = [
    ("navigation started", "web:nav:fetchStart"),
    ("start page parsed", "web:nav:domInteractive"),
    ("main module evaluated (all its imports)", "web:mark:startup:modules-evaluated"),
    ("the kit and i18n created", "web:mark:startup:kit-created"),
    ("the stored language's catalogue", "web:mark:startup:language-ready"),
    ("first render (mounted)", "web:mark:startup:first-render"),
    ("router ready (the sign-in page's module)", "web:mark:startup:router-ready"),
    ("first paint", "web:paint:first-contentful-paint"),
    ("fonts fetched (the last font file)", "web:fonts-fetched"),
    ("username field focused", "web:focused"),
    ("first paint after the focus", "web:painted-after-focus"),
]


def variants_at(window):
    found = [Variant("bare WebKitGTK shell", bare, ["dom-content-loaded", "page-painted"], window),
             Variant("velmora", program, PROGRAM_EVENTS, window)]
    for rendering in filter(None, os.environ.get("STARTUP_RENDERINGS", "").split(";")):
        found.append(Variant(f"velmora, {rendering}", program, PROGRAM_EVENTS, window, rendering))
    for entry in filter(None, os.environ.get("STARTUP_ENVS", "").split(";")):
        label, settings = entry.split("=", 1)
        extra = dict(setting.split("=", 1) for setting in settings.split(","))
        found.append(Variant(label, program, PROGRAM_EVENTS, window, extra_env=extra))
    for other in filter(None, os.environ.get("STARTUP_COMPARE", "").split(";")):
        label, path = other.split("=", 1)
        found.append(Variant(label, path, PROGRAM_EVENTS, window))
    return found


def report(window, variants):
    print(f"startup at {window.replace('x', ' × ')}: median of {runs} alternated runs after one warm-up each, under Xvfb"
          f" (load average {os.getloadavg()[0]:.1f} on {os.cpu_count()} cores)")
    print(f"  {'':34s} {'DOMContentLoaded':>18s} {'sign-in usable':>18s} {'painted':>18s} {'PSS':>10s} {'CPU until usable':>17s}  rendering")
    for v in variants:
        usable = (f"{v.median('sign-in-ready'):6.0f} ms ({v.spread('sign-in-ready')})" if "sign-in-ready" in v.events else "")
        painted_key = "sign-in-painted" if "sign-in-painted" in v.events else "page-painted"
        print(f"  {v.name:34s} {v.median('dom-content-loaded'):6.0f} ms ({v.spread('dom-content-loaded'):>9s})"
              f" {usable:>18s} {v.median(painted_key):6.0f} ms ({v.spread(painted_key):>9s})"
              f" {v.median('pss'):7.0f} MB {v.median('cpu'):14.0f} ms  {v.path or ''}")
    reference, ours = variants[0], variants[1]
    ready = ours.median("sign-in-ready") - reference.median("dom-content-loaded")
    painted = ours.median("sign-in-painted") - reference.median("page-painted")
    memory = ours.median("pss") - reference.median("pss")
    print(f"  sign-in usable − bare DOMContentLoaded: {ready:+.0f} ms (goal ≤ +{GOAL_MS} ms: {'met' if ready <= GOAL_MS else 'NOT met'})")
    print(f"  sign-in painted − bare page painted:    {painted:+.0f} ms (goal ≤ +{GOAL_PAINTED_MS} ms: {'met' if painted <= GOAL_PAINTED_MS else 'NOT met'})")
    print(f"  PSS − bare PSS:                         {memory:+.0f} MB (goal ≤ +{GOAL_MB} MB: {'met' if memory <= GOAL_MB else 'NOT met'})")
    for v in variants[2:]:
        print(f"  {v.name}: painted {v.median('sign-in-painted') - reference.median('page-painted'):+.0f} ms,"
              f" {v.median('pss') - reference.median('pss'):+.0f} MB over the bare shell;"
              f" against this build {v.median('sign-in-painted') - ours.median('sign-in-painted'):+.0f} ms,"
              f" {v.median('pss') - ours.median('pss'):+.0f} MB")
    parts = sorted({key for v in variants for r in v.results for key in r if key.startswith("pss:")})
    print(f"  PSS by process and kind (median MB): {'':14s}" + "".join(f"{v.name[:18]:>20s}" for v in variants))
    for key in parts:
        values = [statistics.median(r.get(key, 0) for r in v.results) for v in variants]
        print(f"    {key[4:]:48s}" + "".join(f"{x:20.1f}" for x in values) + f"   {values[1] - values[0]:+6.1f} over the bare shell")
    for v in variants[1:]:
        medians = {key: statistics.median(r[key] for r in v.results if key in r)
                   for _, key in PHASES if any(key in r for r in v.results)}
        start = medians.get("web:nav:fetchStart", 0)
        print(f"  phases of {v.name}, ms from the navigation's start (median; the phase's own share after it):")
        previous = start
        for label, key in sorted((p for p in PHASES if p[1] in medians), key=lambda p: medians[p[1]]):
            at = medians[key] - start
            print(f"    {label:44s} {at:7.0f} ms  ({medians[key] - previous:+5.0f})")
            previous = medians[key]
        for label, key in PHASES:
            if key not in medians:
                print(f"    {label:44s} no entry (not marked, or not reached before the form was painted)")
    if TIMELINE:
        for v in variants[1:]:
            steps = {key for r in v.results for key in r if key not in ("pss", "cpu") and not key.startswith("pss:")}
            medians = {key: statistics.median(r[key] for r in v.results if key in r) for key in steps}
            print(f"startup: timeline of {v.name}, ms since the program was started (median)")
            for key in sorted(steps, key=medians.get):
                print(f"  {medians[key]:7.1f}  {key}")


for window in os.environ.get("STARTUP_WINDOWS", "1280x800,1024x600").split(","):
    variants = variants_at(window)
    try:
        for v in variants:  # warm-up: fills the caches, like a till started every day
            v.run()
        for _ in range(runs):
            for v in variants:
                v.results.append(v.run())
    finally:
        for v in variants:
            shutil.rmtree(v.home, ignore_errors=True)
    report(window, variants)
