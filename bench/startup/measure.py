"""Runs the bench build of the program repeatedly and reports start-up time and memory."""
import os, shutil, signal, statistics, subprocess, sys, tempfile, time

binary, runs = sys.argv[1], int(sys.argv[2])
VARIANTS = [
    ("WebKitGTK defaults", "none"),
    ("+ software rendering", "software_rendering"),
    ("velmora (+ small caches, no page cache)", None),
]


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


def pss_kib(pids):
    total = 0
    for p in pids:
        try:
            for line in open(f"/proc/{p}/smaps_rollup"):
                if line.startswith("Pss:"):
                    total += int(line.split()[1])
        except OSError:
            pass
    return total


def one_run(tuning):
    home = tempfile.mkdtemp(prefix="velmora-startup-")
    env = dict(os.environ, XDG_DATA_HOME=f"{home}/data", XDG_CACHE_HOME=f"{home}/cache")
    env.pop("VELMORA_BENCH_TUNING", None)
    if tuning is not None:
        env["VELMORA_BENCH_TUNING"] = tuning
    started = time.time_ns()
    proc = subprocess.Popen([binary], env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                            start_new_session=True)
    try:
        line = proc.stdout.readline()
        if not line.startswith("startup: dom-content-loaded"):
            raise RuntimeError("the program ended before its start page was ready")
        elapsed_ms = (int(line.split()[-1]) - started) / 1e6
        time.sleep(1.0)  # the page is painted; let the processes settle
        memory = pss_kib(descendants(proc.pid)) / 1024
        return elapsed_ms, memory
    finally:
        os.killpg(proc.pid, signal.SIGKILL)
        proc.wait()
        shutil.rmtree(home, ignore_errors=True)


print(f"startup: program start → DOMContentLoaded of the start page, median of {runs} runs; PSS of all its processes")
for name, tuning in VARIANTS:
    one_run(tuning)  # warm the page cache of the system, not counted
    results = [one_run(tuning) for _ in range(runs)]
    times = [t for t, _ in results]
    memory = [m for _, m in results]
    print(f"  {name:34s} {statistics.median(times):7.0f} ms   {statistics.median(memory):6.0f} MB PSS"
          f"   (time {min(times):.0f}–{max(times):.0f} ms)")
