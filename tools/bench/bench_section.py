"""The sections of the speed page (docs/speed.md) that the bench scripts write.

Each script of `make bench` prints its figures and also writes them as a piece
of markdown, BUILD_DIR/speed-page/NAME.md, one per section of the page; the last
step of `make bench`, tools/bench/write-speed-page, puts every such file in
its place on the page.  A section of timings begins with a line that says
when and on what machine they were measured; cycle counts do not depend on
the machine and go without it.
"""
import datetime
import os


def machine():
    """The machine the figures come from: its cores and processor, as /proc/cpuinfo names it."""
    model = ""
    try:
        with open("/proc/cpuinfo", encoding="utf-8") as f:
            for line in f:
                if line.startswith("model name"):
                    model = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    cores = f"{os.cpu_count()} cores"
    return f"{cores} ({model})" if model else cores


def write(build_dir, name, text, timed=True):
    """Writes BUILD_DIR/speed-page/NAME.md: TEXT, after a line naming the date and the machine when TIMED."""
    folder = os.path.join(build_dir, "speed-page")
    os.makedirs(folder, exist_ok=True)
    head = f"A run of {datetime.date.today().isoformat()} on {machine()}:\n\n" if timed else ""
    path = os.path.join(folder, name + ".md")
    with open(path + ".part", "w", encoding="utf-8") as f:
        f.write(head + text.strip("\n") + "\n")
    os.replace(path + ".part", path)
