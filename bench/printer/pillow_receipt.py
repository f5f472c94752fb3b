"""The same receipt drawn the way a Python shop would: Pillow with the same fonts and logo,
thresholded and wrapped in the same ESC/POS bytes. Prints the median and the best time of one receipt in ms, and the job's length.

usage: pillow_receipt.py MARKUP LOGO [RUNS] [keep]
With "keep", fonts and the fitted logo are made once and reused for every receipt."""
import io
import statistics
import sys
import time

from PIL import Image, ImageDraw, ImageFont

REGULAR = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
WIDTH = 576
# Our sizes are ascender-minus-descender pixels; Pillow's are em pixels.
EM = 2048 / 2384


def fitted_logo(logo_data):
    logo = Image.open(io.BytesIO(logo_data)).convert("RGBA")
    scale = min(300 / logo.width, 140 / logo.height, 1.0)
    logo = logo.resize((int(logo.width * scale), int(logo.height * scale)), Image.LANCZOS)
    white = Image.new("RGBA", logo.size, (255, 255, 255, 255))
    return Image.alpha_composite(white, logo).convert("L")


def receipt_job(markup, fonts_data, logo_data, kept=None):
    fonts = kept["fonts"] if kept is not None else {}

    def font(bold, size):
        key = (bold, size)
        if key not in fonts:
            fonts[key] = ImageFont.truetype(io.BytesIO(fonts_data[bold]), round(size * EM))
        return fonts[key]

    lines = [l.rstrip("\r") for l in markup.split("\n")]
    if lines and lines[-1] == "":
        lines.pop()
    parsed, total = [], 0
    for raw in lines:
        t = raw.strip()
        if t.replace("#C#", "").replace("#B#", "").replace("#J#", "") == "#LOGO#":
            parsed.append(("logo",)); total += 150; continue
        if len(t) >= 11 and set(t) <= {"-", "="}:
            parsed.append(("sep", "=" if "=" in t else "-")); total += 34; continue
        big = "#BIG#" in raw
        center, bold = "#C#" in raw or big, "#B#" in raw or big
        total += 46 if big else 34
        if "#J#" in raw and "\t" in raw.replace("#J#", ""):
            parts = raw.replace("#J#", "").split("\t")
            parsed.append(("cols", parts[0].replace("#B#", "").strip(), parts[1].replace("#B#", "").strip(), bold))
        else:
            text = raw.replace("#BIG#", "").replace("#B#", "").replace("#C#", "").replace("#J#", "").strip()
            parsed.append(("text", text, big, center, bold))

    image = Image.new("L", (WIDTH, total + 5), 255)
    draw = ImageDraw.Draw(image)
    y = 0
    for line in parsed:
        if line[0] == "logo":
            if kept is None:
                grey = fitted_logo(logo_data)
            else:
                if "logo" not in kept:
                    kept["logo"] = fitted_logo(logo_data)
                grey = kept["logo"]
            image.paste(grey, ((WIDTH - grey.width) // 2, y))
            y += grey.height + 10
        elif line[0] == "sep":
            draw.text((0, y + 16), line[1] * 60, font=font(False, 22.4), fill=0, anchor="ls")
            y += 34
        elif line[0] == "text":
            _, text, big, center, bold = line
            size = 38 if big else 28
            f = font(bold, size)
            x = 0
            if center:
                w = int(draw.textlength(text, font=f) + 0.999)
                x = (WIDTH - w) // 2 if w < WIDTH else 0
            if text:
                draw.text((x, y + size), text, font=f, fill=0, anchor="ls")
            y += 46 if big else 34
        else:
            _, left, right, bold = line
            f = font(bold, 28)
            draw.text((0, y + 28), left, font=f, fill=0, anchor="ls")
            w = int(draw.textlength(right, font=f) + 0.999)
            draw.text((WIDTH - w if w <= WIDTH else 0, y + 28), right, font=f, fill=0, anchor="ls")
            y += 34

    bits = image.point(lambda v: 0 if v < 180 else 255).convert("1").tobytes()
    bits = bytes(b ^ 0xFF for b in bits)  # Pillow's "1" has white as 1; ESC/POS prints 1 bits
    height = image.height
    return (b"\x1b\x40\x1c\x2e\x1b\x74\x11\x1b\x61\x01\x1d\x76\x30\x00" + bytes([72, 0, height & 255, height >> 8])
            + bits + b"\x0a\x1b\x64\x01\x1d\x56\x42\x03")


def main():
    markup_path, logo_path, runs = sys.argv[1], sys.argv[2], int(sys.argv[3]) if len(sys.argv) > 3 else 30
    kept = {"fonts": {}} if "keep" in sys.argv[4:] else None
    markup = open(markup_path, encoding="utf-8").read()
    fonts_data = {False: open(REGULAR, "rb").read(), True: open(BOLD, "rb").read()}
    logo_data = open(logo_path, "rb").read()
    receipt_job(markup, fonts_data, logo_data, kept)
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        job = receipt_job(markup, fonts_data, logo_data, kept)
        times.append((time.perf_counter() - start) * 1000)
    print(f"{statistics.median(times):.3f} {min(times):.3f} {len(job)}")


if __name__ == "__main__":
    main()
