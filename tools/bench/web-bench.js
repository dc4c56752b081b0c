// The page's figures for tools/bench/bench-web, in Debian's headless Chromium (puppeteer-core):
//
//   node web-bench.js URL ROUNDS
//
// Prints JSON: first_cold (ms to the first draw on the canvas, each in a new browser profile, so
// nothing is cached), first_warm (the same page loaded again in the same browser: HTTP cache and
// compiled code kept), and preview_ms (the editor's own work a preview frame: the time it runs
// between two of its waits, summed over a fade-in, divided by its frames; each frame waits twice,
// once as it presents and once for the preview's delay).
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const { execFileSync } = require("child_process");
const puppeteer = require("puppeteer-core");

const [url, rounds_text] = process.argv.slice(2);
const rounds = Number(rounds_text);

function chromium() {
  return execFileSync("sh", ["-c", "command -v chromium"]).toString().trim();
}

async function browser_with_new_profile() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "dusklet-bench-"));
  const args = ["--enable-unsafe-swiftshader", "--use-angle=swiftshader", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--no-first-run", "--user-data-dir=" + profile];
  if (process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({ executablePath: chromium(), headless: true, args: args });
  return { browser: browser, profile: profile };
}

async function first_draw(page) {
  await page.goto(url);
  await page.waitForFunction(() => window.Module && Module.dusklet.draws > 0);
  const ms = await page.evaluate(() => Module.dusklet.first_draw_ms);
  await page.evaluate(() => Module.dusklet.settled());
  return ms;
}

async function main() {
  const cold = [], warm = [];
  let preview = null;
  for (let round = 0; round < rounds; round++) {
    const { browser, profile } = await browser_with_new_profile();
    const page = await browser.newPage();
    await page.setViewport({ width: 1200, height: 1000 });
    cold.push(await first_draw(page));
    warm.push(await first_draw(page));
    if (round === 0) preview = await preview_frame(page);
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  console.log(JSON.stringify({ first_cold: cold, first_warm: warm, preview_ms: preview }));
}

// Runs a fade-in (Space) and returns the editor's work a frame: the time it ran between its waits
// (Asyncify's sleeps), summed from the first of the preview's delays (SDL_Delay of 40 ms, seen as
// the timeout the sleep asks for) to the last, divided by the frames between them.
async function preview_frame(page) {
  await page.evaluate(() => {
    const watch = { sleeps: [], resumed: performance.now(), timeout: -1 };
    window.dusklet_watch = watch;
    const original_timeout = window.safeSetTimeout;
    window.safeSetTimeout = function (func, timeout) { watch.timeout = timeout; return original_timeout(func, timeout); };
    const original = Asyncify.handleSleep;
    Asyncify.handleSleep = function (start) {
      const busy = performance.now() - watch.resumed;
      return original.call(Asyncify, function (wake) {
        watch.timeout = -1;
        start(function (value) { watch.resumed = performance.now(); return wake(value); });
        watch.sleeps.push({ busy: busy, timeout: watch.timeout });
      });
    };
  });
  await page.focus("#canvas");
  await page.evaluate(() => { window.dusklet_watch.sleeps = []; });
  const before = await page.evaluate(() => Module.dusklet.draws);
  await page.keyboard.press("Space");
  // The preview ends when the draws stop: no draw for half a second (its delay is 40 ms a frame).
  await page.waitForFunction((n) => Module.dusklet.draws > n, {}, before);
  let last = -1;
  for (;;) {
    const now = await page.evaluate(() => new Promise((resolve) => setTimeout(() => resolve(Module.dusklet.draws), 500)));
    if (now === last) break;
    last = now;
  }
  return page.evaluate(() => {
    const sleeps = window.dusklet_watch.sleeps;
    const delays = sleeps.map((s, i) => (s.timeout === 40 ? i : -1)).filter((i) => i >= 0);
    let busy = 0;
    for (let i = delays[0] + 1; i <= delays[delays.length - 1]; i++) busy += sleeps[i].busy;
    const frames = delays.length - 1;
    return { busy: busy, frames: frames, per_frame: busy / frames };
  });
}

main().catch((error) => { console.error("web-bench: " + error.message); process.exit(1); });
