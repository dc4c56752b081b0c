// Drives the editor's page in Debian's headless Chromium (puppeteer-core, no browser of its own)
// for tools/test/test-web, which compares what this writes with the Linux editor.
//
//   node web-page.js URL OUT DROP_PICTURE DROP_FADE OPEN_FADE
//
// Writes into OUT: main.png, help.png, painted.png (the canvas at its own size), the download
// painted.fade, and result.json (the console, the steps' findings). Every wait is for a state
// the page shows (Module.dusklet: state, draws, settled(), downloads; the console); a step that
// does not come fails after PATIENCE.
"use strict";
const fs = require("fs");
const path = require("path");
const { execFileSync } = require("child_process");
const puppeteer = require("puppeteer-core");

const [url, out, drop_picture, drop_fade, open_fade] = process.argv.slice(2);
const PATIENCE = 60000;
const result = { steps: [] };

function chromium() {
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    try { return execFileSync("sh", ["-c", "command -v " + name]).toString().trim(); } catch (e) { /* next */ }
  }
  throw new Error("no chromium on PATH");
}

async function main() {
  const profile = fs.mkdtempSync(path.join(out, "profile-"));
  const args = ["--enable-unsafe-swiftshader", "--use-angle=swiftshader", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--no-first-run", "--disable-gpu-vsync",
                "--user-data-dir=" + profile, "--window-size=1200,1000"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({ executablePath: chromium(), headless: true, args: args,
                                           protocolTimeout: PATIENCE });
  try {
    const page = await browser.newPage();
    page.setDefaultTimeout(PATIENCE);
    await page.setViewport({ width: 1200, height: 1000 });
    const client = await page.createCDPSession();
    await client.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: out });
    page.on("dialog", (dialog) => { result.steps.push("browser asked: " + dialog.type()); dialog.accept(); });
    const started = Date.now();
    await page.goto(url);
    await wait_console(page, "circle.fade");
    await page.evaluate(() => Module.dusklet.settled());
    result.first_screen_ms = Date.now() - started;
    const size = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    result.canvas = size;
    await page.focus("#canvas");
    await shot(page, "main.png");
    result.steps.push("first screen");

    // The help page, closed by a key.
    await key(page, "F1");
    await shot(page, "help.png");
    await key(page, "Escape");
    result.steps.push("help");

    // The other pages that wait in a loop of their own, each left with Escape: the second help
    // page, the frames' help, the frame view (with a step in it) and the cost page.
    for (const keys of [["F2"], ["F3"], ["KeyV", "ArrowRight"], ["KeyK"]]) {
      for (const name of keys) await key(page, name);
      await key(page, "Escape");
    }
    result.steps.push("pages");

    // A preview frame: the slowest preview (99 ms a frame), started with Space and paused by a key
    // while frame 3 waits out its delay: the preview finds the key before frame 4 and shows frame 3,
    // as the Linux editor does with the same keys sent at once. The page's waits (Asyncify's
    // sleeps, seen through the timeouts they ask for) tell which frame is waiting; the key is
    // given as that wait begins (once the program has stopped for it), however busy the machine.
    for (let step = 0; step < 59; step++) await key(page, "Minus");
    await page.evaluate(() => {
      window.preview_delays = 0;
      const original = window.safeSetTimeout;
      window.safeSetTimeout = function (func, timeout) {
        if (timeout === 99 && ++window.preview_delays === 3)
          Promise.resolve().then(() => window.dispatchEvent(new KeyboardEvent("keydown", {
            key: "a", code: "KeyA", keyCode: 65, which: 65, bubbles: true })));
        return original(func, timeout);
      };
    });
    // Space held (its release comes once the preview has paused): its press and text are queued at
    // once, and nothing of it reaches the preview after its first frame.
    await page.keyboard.down("Space");
    await page.waitForFunction(() => window.preview_delays >= 3);
    await page.evaluate(() => Module.dusklet.settled(15));
    await page.keyboard.up("Space");
    result.preview_delays = await page.evaluate(() => window.preview_delays);
    await shot(page, "preview.png");
    result.steps.push("preview");
    await key(page, "Escape");

    // The edit of test-windows: two cells painted, one with a raised value, one erased.
    await click_cell(page, 3, 2, "left");
    await key(page, "ArrowUp");
    await key(page, "ArrowUp");
    await click_cell(page, 10, 12, "left");
    await click_cell(page, 20, 12, "right");
    await shot(page, "painted.png");
    result.steps.push("painted");

    // More keys, as test-web gives them to the Linux editor: a shape on digit 3, undone with Ctrl+Z;
    // values and grid off, the preview's scale and speed.
    await key(page, "Digit3");
    await modifier_down(page, "Control");
    await key(page, "KeyZ");
    await page.keyboard.up("Control");
    for (const name of ["Tab", "KeyG", "KeyP", "Equal"]) await key(page, name);
    await shot(page, "keys.png");

    // Save: the page's name dialog, then a download.
    await page.keyboard.press("s");
    await page.waitForFunction(() => Module.dusklet.state === "dialog");
    await page.evaluate(() => { document.getElementById("save-name").value = "painted.fade"; });
    await page.click('#save button[value="save"]');
    await page.waitForFunction(() => Module.dusklet.downloads.includes("painted.fade"));
    await wait_file(path.join(out, "painted.fade"));
    result.steps.push("saved");

    // Open through the browser's file chooser.
    const [chooser] = await Promise.all([page.waitForFileChooser(), page.keyboard.press("o")]);
    await chooser.accept([open_fade]);
    await wait_console(page, "/uploads/" + path.basename(open_fade) + "\"...done.");
    await page.evaluate(() => Module.dusklet.settled());
    result.steps.push("opened");
    // The w key writes the C64 program beside the opened grid's copy: that is a download too.
    const program = path.basename(open_fade).replace(/\.[^.]*$/, "") + ".prg";
    await page.keyboard.press("KeyW");  // nothing on screen changes: the download is what to wait for
    await page.waitForFunction((name) => Module.dusklet.downloads.includes(name), {}, program);
    await wait_file(path.join(out, program));
    result.steps.push("program");

    // A picture dropped (it becomes the background: the screen changes), then a fadedata file.
    const canvas = await page.$("#canvas");
    const before_drop = await canvas.screenshot();
    await drop_file(page, drop_picture);
    result.picture_dropped = !before_drop.equals(await canvas.screenshot());
    await drop_file(page, drop_fade);
    await wait_console(page, "/drops/" + path.basename(drop_fade) + "\"...done.");
    await page.evaluate(() => Module.dusklet.settled());
    result.steps.push("dropped");

    // A change left unsaved, kept in the browser's storage, offered again after a reload.
    await click_cell(page, 5, 5, "left");
    const saved = await page.evaluate(() => Module.dusklet.saved_state);
    await page.waitForFunction((n) => Module.dusklet.saved_state > n + 1, {}, saved);
    result.console_before_reload = await page.evaluate(() => document.getElementById("console").textContent);
    // The page loaded again as on macOS, where Cmd does what Ctrl does.
    await page.evaluateOnNewDocument(() => Object.defineProperty(navigator, "platform", { get: () => "MacIntel" }));
    // The page is kept for loading offline: once its service worker holds the site, the server
    // goes (it drops every request from now on) and the reload comes from the browser's cache.
    await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    await fetch(new URL("/go-offline", url));
    await page.reload();
    result.offline_reload = true;
    await page.waitForFunction(() => Module.dusklet.state === "dialog");
    result.recovery_question = await page.evaluate(() => document.getElementById("question-title").textContent +
                                                         "|" + document.getElementById("question-text").textContent);
    await page.evaluate(() => Array.from(document.querySelectorAll("#question-buttons button"))
                                   .find((b) => b.textContent === "Yes").click());
    await wait_console(page, "estor");
    await page.evaluate(() => Module.dusklet.settled());
    // Cmd+Z undoes the restore: the first screen again.
    await modifier_down(page, "Meta");
    await key(page, "KeyZ");
    await page.keyboard.up("Meta");
    await shot(page, "undone.png");

    // The exit question: "Hell, no!" stays, "Aye." ends the program.
    await page.keyboard.press("Escape");
    await page.waitForFunction(() => Module.dusklet.state === "dialog");
    result.exit_question = await page.evaluate(() => document.getElementById("question-title").textContent + "|" +
                                                     Array.from(document.querySelectorAll("#question-buttons button"))
                                                          .map((b) => b.textContent).join("/"));
    await page.keyboard.press("Escape");
    await page.waitForFunction(() => Module.dusklet.state === "running");
    await page.keyboard.press("Escape");
    await page.waitForFunction(() => Module.dusklet.state === "dialog");
    await page.keyboard.press("Enter");
    await page.waitForFunction(() => Module.dusklet.state === "ended");
    result.steps.push("ended");
    result.console = await page.evaluate(() => document.getElementById("console").textContent);
  } catch (error) {
    result.failed_in = await page_state(browser);
    throw error;
  } finally {
    fs.writeFileSync(path.join(out, "result.json"), JSON.stringify(result, null, 1));
    await browser.close();
  }
}

// What the page shows when a step fails: its state, its open dialogs and its console.
async function page_state(browser) {
  const [page] = (await browser.pages()).slice(-1);
  return page.evaluate(() => ({ state: Module.dusklet.state, open: Array.from(document.querySelectorAll("dialog[open]"))
                                  .map((d) => d.id), focus: document.activeElement && document.activeElement.outerHTML,
                                console: document.getElementById("console").textContent,
                                downloads: Module.dusklet.downloads,
                                written: ["/downloads", "/uploads", "/drops"].map((f) => f + ": " + Module.FS.readdir(f).join(" ")) }));
}

async function wait_console(page, piece) {
  try {
    await page.waitForFunction((p) => document.getElementById("console").textContent.includes(p), {}, piece);
  } catch (e) {
    result.console = await page.evaluate(() => document.getElementById("console").textContent);
    throw new Error("no console line with " + JSON.stringify(piece));
  }
}

async function shot(page, name) {
  const canvas = await page.$("#canvas");
  await canvas.screenshot({ path: path.join(out, name) });
}

// A modifier key held down, once the editor has taken its press (it drops what comes meanwhile):
// the program has begun to wait twice since (the first may have begun before it saw the key).
async function modifier_down(page, name) {
  const before = await page.evaluate(() => Module.dusklet.waits);
  await page.keyboard.down(name);
  await page.waitForFunction((n) => Module.dusklet.waits >= n + 2, {}, before);
}

// A key, then the screen it leads to.
async function key(page, name) {
  const before = await page.evaluate(() => Module.dusklet.draws);
  await page.keyboard.press(name);
  await page.waitForFunction((n) => Module.dusklet.draws > n, {}, before);
  await page.evaluate(() => Module.dusklet.settled());
}

// A click on a cell of the picture (at (20, 80) in the canvas, 16x16 pixels a cell).
async function click_cell(page, column, row, button) {
  const box = await (await page.$("#canvas")).boundingBox();
  const before = await page.evaluate(() => Module.dusklet.draws);
  await page.mouse.click(box.x + 20 + 16 * column + 8, box.y + 80 + 16 * row + 8, { button: button });
  await page.waitForFunction((n) => Module.dusklet.draws > n, {}, before);
  await page.evaluate(() => Module.dusklet.settled());
}

// Drops a file on the canvas as the browser does, and waits for the screen it leads to.
async function drop_file(page, file) {
  const dropped = { name: path.basename(file), bytes: fs.readFileSync(file).toString("base64") };
  const before = await page.evaluate(() => Module.dusklet.draws);
  await page.evaluate((file) => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([Uint8Array.from(atob(file.bytes), (c) => c.charCodeAt(0))], file.name));
    document.getElementById("canvas").dispatchEvent(new DragEvent("drop", { dataTransfer: transfer, bubbles: true }));
  }, dropped);
  await page.waitForFunction((n) => Module.dusklet.draws > n, {}, before);
  await page.evaluate(() => Module.dusklet.settled());
}

// Waits for the browser's download to be complete under its own name (it writes NAME.crdownload
// first): looked at whenever the folder changes, and at least once a second.
async function wait_file(file) {
  const deadline = Date.now() + PATIENCE;
  while (!fs.existsSync(file)) {
    if (Date.now() > deadline) throw new Error("no download " + file);
    await new Promise((resolve) => {
      const watcher = fs.watch(path.dirname(file), { persistent: false }, finish);
      const timer = setTimeout(finish, 1000);
      function finish() { watcher.close(); clearTimeout(timer); resolve(); }
    });
  }
}

main().catch((error) => { console.error("web-page: " + error.message); process.exit(1); });
