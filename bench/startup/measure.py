"""Starts the bare WebKitGTK shell and the program alternately and compares start-up time and memory.

Both print "startup: <event> <ns since the epoch>" lines: the shell "dom-content-loaded" of its empty
page, the program also "sign-in-ready" when the sign-in form's username field has the focus. Memory
is the summed PSS of a run's processes one second after its last event.
"""
import os, select, shutil, signal, statistics, subprocess, sys, tempfile, time

bare, program, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
GOAL_MS, GOAL_MB = 150, 30
TIMEOUT_S = 30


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


class Variant:
    def __init__(self, name, binary, events, tuning=None):
        self.name, self.binary, self.events, self.tuning = name, binary, events, tuning
        self.home = tempfile.mkdtemp(prefix="velmora-startup-")
        self.results = []

    def run(self):
        env = dict(os.environ, XDG_DATA_HOME=f"{self.home}/data", XDG_CACHE_HOME=f"{self.home}/cache")
        env.pop("VELMORA_BENCH_TUNING", None)
        if self.tuning is not None:
            env["VELMORA_BENCH_TUNING"] = self.tuning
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
                        seen.setdefault(parts[1], (int(parts[2]) - started) / 1e6)
            time.sleep(1.0)  # painted; let the processes settle
            return {**seen, "pss": pss_mb(descendants(proc.pid))}
        finally:
            os.killpg(proc.pid, signal.SIGKILL)
            proc.wait()

    def median(self, key):
        return statistics.median(r[key] for r in self.results)

    def spread(self, key):
        values = [r[key] for r in self.results]
        return f"{min(values):.0f}–{max(values):.0f}"


variants = [Variant("bare WebKitGTK shell", bare, ["dom-content-loaded"]),
            Variant("velmora", program, ["dom-content-loaded", "sign-in-ready"])]
# STARTUP_TUNINGS="none;software_rendering": the program again with only those web view settings on.
for tuning in filter(None, os.environ.get("STARTUP_TUNINGS", "").split(";")):
    variants.append(Variant(f"velmora, settings: {tuning}", program, ["dom-content-loaded", "sign-in-ready"], tuning))

try:
    for v in variants:  # warm-up: fills the caches, like a till started every day
        v.run()
    for _ in range(runs):
        for v in variants:
            v.results.append(v.run())
finally:
    for v in variants:
        shutil.rmtree(v.home, ignore_errors=True)

print(f"startup: median of {runs} alternated runs after one warm-up each, under Xvfb"
      f" (load average {os.getloadavg()[0]:.1f} on {os.cpu_count()} cores)")
print(f"  {'':34s} {'DOMContentLoaded':>18s} {'sign-in usable':>18s} {'PSS':>14s}")
for v in variants:
    usable = (f"{v.median('sign-in-ready'):6.0f} ms ({v.spread('sign-in-ready')})" if "sign-in-ready" in v.events else "")
    print(f"  {v.name:34s} {v.median('dom-content-loaded'):6.0f} ms ({v.spread('dom-content-loaded'):>9s})"
          f" {usable:>18s} {v.median('pss'):7.0f} MB")
reference, ours = variants[0], variants[1]
ready = ours.median("sign-in-ready") - reference.median("dom-content-loaded")
memory = ours.median("pss") - reference.median("pss")
print(f"  sign-in usable − bare DOMContentLoaded: {ready:+.0f} ms (goal ≤ +{GOAL_MS} ms: {'met' if ready <= GOAL_MS else 'NOT met'})")
print(f"  PSS − bare PSS:                         {memory:+.0f} MB (goal ≤ +{GOAL_MB} MB: {'met' if memory <= GOAL_MB else 'NOT met'})")
