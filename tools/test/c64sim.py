"""Runs the C64 fade program of `dusklet-fade prg` in sim65 under the test
harness (tests/c64/harness.asm), for tools/bench/bench-c64 and tools/build/make-c64-picture,
and the fade player of `dusklet-fade player` under its own harness
(tests/c64/player_harness.asm), for tools/bench/bench-c64.

Each harness sits at $0200 in front of the code; its parameters are set in
the image: the number of step calls, whether to dump what the calls drew, and
the routines to call.
"""
import os
import subprocess

HARNESS_ADDRESS = 0x0200
PROGRAM_ADDRESS = 0x0801
STEPS_PARAM = 0x0203
DUMP_PARAM = 0x0205
TARGET_PARAM = 0x0206
BARE_RTS = 0x0208            # a bare RTS in the harness: its own cycles
ENTRY_STEP = 0x0813
C_STACK_POINTER = 0xE0
RECORD_SIZE = 4 + 0x30 + 0x10 + 1000 + 0x4000

PLAYER_DUMP_PARAM = 0x0205
PLAYER_INIT_PARAM = 0x0206
PLAYER_STEP_PARAM = 0x0208
PLAYER_BARE_RTS = 0x020e     # a bare RTS in the player's harness


def read_harness(build_dir):
    with open(os.path.join(build_dir, "tests", "c64", "harness.bin"), "rb") as f:
        return f.read()


def image(harness, prg, steps, dump=False, target=ENTRY_STEP):
    """A sim65 program file: header, harness with its parameters, the .prg's bytes at $0801."""
    if prg[:2] != PROGRAM_ADDRESS.to_bytes(2, "little"):
        raise ValueError("not a program that loads at $0801")
    memory = bytearray(PROGRAM_ADDRESS - HARNESS_ADDRESS)
    memory[:len(harness)] = harness
    at = STEPS_PARAM - HARNESS_ADDRESS
    memory[at:at + 2] = steps.to_bytes(2, "little")
    memory[DUMP_PARAM - HARNESS_ADDRESS] = 1 if dump else 0
    at = TARGET_PARAM - HARNESS_ADDRESS
    memory[at:at + 2] = target.to_bytes(2, "little")
    address = HARNESS_ADDRESS.to_bytes(2, "little")
    return b"sim65" + bytes([2, 0, C_STACK_POINTER]) + address + address + bytes(memory) + prg[2:]


def read_player_harness(build_dir):
    with open(os.path.join(build_dir, "tests", "c64", "player_harness.bin"), "rb") as f:
        return f.read()


def player_image(harness, player_prg, steps, bare=False):
    """A sim65 program file: header, the player's harness (no dumps) calling init and `steps`
    steps of the player (or a bare RTS instead of step), the player's bytes at its origin."""
    origin = int.from_bytes(player_prg[:2], "little")
    if origin < HARNESS_ADDRESS + 0x100:
        raise ValueError("the player lies over its harness")
    memory = bytearray(origin - HARNESS_ADDRESS)
    memory[:len(harness)] = harness
    for address, value in ((STEPS_PARAM, steps), (PLAYER_INIT_PARAM, origin),
                           (PLAYER_STEP_PARAM, PLAYER_BARE_RTS if bare else origin + 3)):
        memory[address - HARNESS_ADDRESS:address - HARNESS_ADDRESS + 2] = value.to_bytes(2, "little")
    memory[PLAYER_DUMP_PARAM - HARNESS_ADDRESS] = 0
    address = HARNESS_ADDRESS.to_bytes(2, "little")
    return b"sim65" + bytes([2, 0, C_STACK_POINTER]) + address + address + bytes(memory) + player_prg[2:]


def run(path, program_image, cycles=False):
    """Writes the image to path and runs it; returns sim65's standard output as bytes."""
    with open(path, "wb") as f:
        f.write(program_image)
    return subprocess.run(["sim65"] + (["-c"] if cycles else []) + [path],
                          capture_output=True, check=True).stdout


def vic_colours(record):
    """The 320x200 colour numbers the VIC-II shows for one dump record (bitmap modes only)."""
    vic = record[4:0x34]
    cia2 = record[0x34:0x44]
    colour_memory = record[0x44:0x44 + 1000]
    bank = record[0x44 + 1000:]
    d011, d016, d018 = vic[0x11], vic[0x16], vic[0x18]
    if (d011 & 0x70) != 0x30:
        raise ValueError("not a bitmap mode with the display on")
    screen = (d018 >> 4) * 0x400
    bitmap = 0x2000 if d018 & 8 else 0
    if 3 - (cia2[0] & 3) in (0, 2) and (0x1000 <= screen < 0x2000 or bitmap == 0):
        raise ValueError("the VIC-II would read the character ROM")
    multicolour = bool(d016 & 0x10)
    background = vic[0x21] & 15
    colours = bytearray(320 * 200)
    for cell in range(1000):
        row, column = divmod(cell, 40)
        high, low = bank[screen + cell] >> 4, bank[screen + cell] & 15
        pair_colours = (background, high, low, colour_memory[cell] & 15)
        for line in range(8):
            pattern = bank[bitmap + 8 * cell + line]
            out = (8 * row + line) * 320 + 8 * column
            for x in range(8):
                if multicolour:
                    colours[out + x] = pair_colours[(pattern >> (6 - 2 * (x // 2))) & 3]
                else:
                    colours[out + x] = high if (pattern >> (7 - x)) & 1 else low
    return colours
