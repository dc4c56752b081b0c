// The page's side of the editor's platform layer (app/web_dialogs.cpp calls
// Module.dusklet.*): the file chooser for Open, downloads for Save, the
// page's own dialog for the editor's questions, drops copied into the file
// system and handed to the editor as SDL drop events, the recovery copies
// kept in IndexedDB (IDBFS mounted on the state folder and written back a
// moment after each change and when the page is hidden), the question before
// leaving with unsaved changes, and the console lines in the page.
// Module.dusklet.state tells the tests what the page is doing: "loading",
// "running", "dialog" (a question or a chooser is open) or "ended"; draws
// counts the canvas's draw calls (first_draw_ms: when the first came, from the page's start), and
// settled() waits until they stop; waits counts the program's waits for the browser.
"use strict";

var Module = (function () {
  const canvas = document.getElementById("canvas");
  const console_area = document.getElementById("console");
  const question = document.getElementById("question");
  const state_root = "/home/web_user/.local/state";
  const sent = new Map();  // download path -> the mtime last sent

  function console_line(text) {
    console_area.textContent += text + "\n";
    console_area.scrollTop = console_area.scrollHeight;
    console.log(text);
  }

  // Counts draw calls of the canvas's WebGL context, so that a test can wait for a quiet screen.
  const get_context = canvas.getContext.bind(canvas);
  canvas.getContext = function (kind, attributes) {
    const gl = get_context(kind, attributes);
    if (gl && !gl.dusklet_counted) {
      gl.dusklet_counted = true;
      for (const name of ["drawArrays", "drawElements", "clear"]) {
        const original = gl[name].bind(gl);
        gl[name] = function () {
          if (dusklet.draws++ === 0) {
            dusklet.first_draw_ms = performance.now();
            setTimeout(fit_canvas, 0);
          }
          return original.apply(null, arguments);
        };
      }
    }
    return gl;
  };

  let syncing = false, sync_again = false;
  // Writes the state folder back to IndexedDB (once at a time; a request meanwhile runs after).
  function save_state() {
    if (syncing) { sync_again = true; return; }
    syncing = true;
    Module.FS.syncfs(false, function () {
      syncing = false;
      dusklet.saved_state++;
      if (sync_again) { sync_again = false; save_state(); }
    });
  }

  // The page's question: title, message and buttons [{id, text, return, escape}]; resolves to the id.
  function ask(title, message, buttons) {
    return new Promise(function (resolve) {
      document.getElementById("question-title").textContent = title;
      document.getElementById("question-text").textContent = message;
      const row = document.getElementById("question-buttons");
      row.textContent = "";
      let escape_id = -1, answered = false;
      function done(id) {
        if (answered) return;
        answered = true;
        question.removeEventListener("cancel", cancel);
        question.removeEventListener("close", closed);
        question.removeEventListener("keydown", escape);
        question.close();
        dusklet.state = "running";
        canvas.focus();
        resolve(id);
      }
      // Escape picks the Escape button, whether the browser reports it as a cancel or closes the
      // dialog at once.
      function cancel(event) { event.preventDefault(); done(escape_id); }
      function closed() { done(escape_id); }
      function escape(event) { if (event.key === "Escape") { event.preventDefault(); done(escape_id); } }
      for (const button of buttons) {
        const element = document.createElement("button");
        element.textContent = button.text;
        element.onclick = function () { done(button.id); };
        if (button.escape) escape_id = button.id;
        row.appendChild(element);
        if (button.return) element.autofocus = true;
      }
      question.addEventListener("cancel", cancel);
      question.addEventListener("close", closed);
      question.addEventListener("keydown", escape);
      dusklet.state = "dialog";
      question.showModal();
      const first = row.querySelector("[autofocus]");
      if (first) first.focus();
    });
  }

  // The browser's file chooser; resolves to the path of the chosen file's copy, or "".
  function choose_file(accept) {
    return new Promise(function (resolve) {
      const input = document.createElement("input");
      input.type = "file";
      if (accept) input.accept = accept;
      dusklet.state = "dialog";
      input.addEventListener("cancel", function () { dusklet.state = "running"; resolve(""); });
      input.addEventListener("change", async function () {
        const file = input.files[0];
        dusklet.state = "running";
        resolve(file ? await copy_in(file, "/uploads") : "");
      });
      input.click();
    });
  }

  // Asks for the name to save under; resolves to /downloads/<name>, or "" when cancelled.
  function save_name(suggested) {
    return new Promise(function (resolve) {
      const dialog = document.getElementById("save");
      const field = document.getElementById("save-name");
      field.value = suggested || "fade.fade";
      dusklet.state = "dialog";
      dialog.returnValue = "";
      dialog.onclose = function () {
        dusklet.state = "running";
        canvas.focus();
        const name = field.value.replace(/[\/\\]/g, "_").trim();
        resolve(dialog.returnValue === "save" && name ? "/downloads/" + name : "");
      };
      dialog.showModal();
      field.select();
    });
  }

  // Hands each file of /downloads that changed since it was last sent to the browser as a download.
  function send_downloads() {
    const FS = Module.FS;
    for (const name of FS.readdir("/downloads")) {
      const path = "/downloads/" + name;
      if (name === "." || name === ".." || !FS.isFile(FS.stat(path).mode)) continue;
      const stamp = FS.stat(path).mtime.getTime() + ":" + FS.stat(path).size;
      if (sent.get(path) === stamp) continue;
      sent.set(path, stamp);
      const link = document.createElement("a");
      link.href = URL.createObjectURL(new Blob([FS.readFile(path)], { type: "application/octet-stream" }));
      link.download = name;
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(function () { URL.revokeObjectURL(link.href); }, 10000);
      dusklet.downloads.push(name);
    }
  }

  // Copies a browser File into folder/<its name>; resolves to the path.
  async function copy_in(file, folder) {
    const path = folder + "/" + file.name.replace(/\//g, "_");
    Module.FS.writeFile(path, new Uint8Array(await file.arrayBuffer()));
    return path;
  }

  async function drop(event) {
    event.preventDefault();
    if (dusklet.state !== "running") return;
    const files = Array.from(event.dataTransfer.files);
    const paths = [];
    for (const file of files) paths.push(await copy_in(file, "/drops"));
    paths.forEach(function (path, i) {
      Module.ccall("web_drop_file", null, ["string", "number", "number"], [path, i === 0, i === paths.length - 1]);
    });
  }

  const dusklet = {
    state: "loading", draws: 0, waits: 0, first_draw_ms: 0, saved_state: 0, downloads: [],
    ask: ask, choose_file: choose_file, save_name: save_name, send_downloads: send_downloads,
    // Resolves once no draw call came for quiet_frames animation frames (3 when not given).
    settled: function (quiet_frames) {
      return new Promise(function (resolve) {
        let last = -1, quiet = 0;
        function look() {
          if (dusklet.draws === last && dusklet.draws > 0) quiet++; else quiet = 0;
          last = dusklet.draws;
          if (quiet >= (quiet_frames || 3)) resolve(dusklet.draws); else requestAnimationFrame(look);
        }
        requestAnimationFrame(look);
      });
    },
  };

  // Keys typed into the page's dialogs are theirs alone, as a modal box's are on the desktop: they
  // do not reach the editor (whose key handler listens on the window).
  for (const dialog of [question, document.getElementById("save")])
    for (const kind of ["keydown", "keyup", "keypress"])
      dialog.addEventListener(kind, function (event) { event.stopPropagation(); });
  document.addEventListener("dragover", function (event) { event.preventDefault(); });
  document.addEventListener("drop", drop);
  window.addEventListener("beforeunload", function (event) {
    save_state();
    if (dusklet.state !== "ended" && dusklet.state !== "loading" && Module._web_has_unsaved_changes()) {
      event.preventDefault();
      event.returnValue = "";
    }
  });
  // The canvas keeps the editor's size in pixels; the page shows it larger in whole steps when the
  // window has room (sharp pixel blocks, as a larger desktop window does) and smaller, at the same
  // shape, when it has not. SDL maps the mouse from the shown size.
  function fit_canvas() {
    if (!canvas.width || !canvas.height) return;
    const room_height = window.innerHeight - canvas.getBoundingClientRect().top - 100;
    const fits = Math.min(window.innerWidth / canvas.width, Math.max(room_height, 100) / canvas.height);
    const step = fits >= 1 ? Math.floor(fits) : fits;
    canvas.style.width = canvas.width * step + "px";
    canvas.style.height = canvas.height * step + "px";
  }
  window.addEventListener("resize", fit_canvas);
  document.addEventListener("visibilitychange", function () { if (document.hidden) save_state(); });
  canvas.addEventListener("contextmenu", function (event) { event.preventDefault(); });

  return {
    canvas: canvas,
    arguments: ["examples/dusk.koa", "examples/circle.fade"],
    dusklet: dusklet,
    print: console_line,
    printErr: console_line,
    preRun: [function () {
      // Counts the program's waits for the browser (Asyncify's sleeps): a wait that begins after an
      // input has been handed over means the editor has taken it.
      const handle_sleep = Asyncify.handleSleep;
      Asyncify.handleSleep = function (start) { dusklet.waits++; return handle_sleep.call(Asyncify, start); };
      const FS = Module.FS;
      for (const folder of ["/uploads", "/downloads", "/drops", "/home/web_user/.local", state_root]) FS.mkdir(folder);
      FS.mount(Module.IDBFS, {}, state_root);
      Module.addRunDependency("state");
      FS.syncfs(true, function () {
        Module.removeRunDependency("state");
        // The editor's recovery copies are written back a moment after each change.
        setInterval(save_state, 1000);
      });
      dusklet.state = "running";
    }],
    // The program's end (a confirmed exit, a fatal error): called whatever keeps the runtime alive.
    quit: function (status, thrown) {
      // Also called when main first waits (Asyncify) and the runtime stays alive: not an end.
      if (typeof keepRuntimeAlive === "function" && keepRuntimeAlive()) throw thrown;
      dusklet.state = "ended";
      save_state();
      console_line("(Dusklet has ended: reload the page to start it again.)");
      throw thrown;
    },
  };
})();
