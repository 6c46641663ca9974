// The grid as a page a browser opens, with nothing fetched from anywhere: the picture of every hit
// beside the list of hits, the letters and hits as data for the page's script, which draws a
// chosen hit's grid in rows of its skip as the SVG picture is drawn.
#include <string>

#include "companion/grid_picture.h"
#include "companion/report.h"

namespace companion {

namespace {

using L = GridLayout;

// Indexed by half a byte, 0 to 15.
constexpr char kHexDigits[] = "0123456789abcdef";

// A JSON string safe inside a script element: quotes, backslashes, markup characters and
// anything outside printable ASCII escaped.
std::string scriptString(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    // The unsigned value matters twice: bytes from 80h up then compare as greater than '~', and
    // the shift by four below gives an index of 8 to 15 for them, where a signed char could give a
    // negative one.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < ' ' || byte > '~' || c == '<' || c == '>' || c == '&') {
      out += "\\u00";
      out += kHexDigits[byte >> 4];
      out += kHexDigits[byte & 0xF];
    } else {
      out += c;
    }
  }
  return out + '"';
}

// The drawing sizes and colours of GridLayout as a JSON object. The page's script reads them by
// these names (L.cellWidth, L.labelColour), so a name changed here has to change in kScript too; a
// name the script does not find gives it undefined, and the sums made with it NaN.
std::string layoutData() {
  struct Number {
    const char* name;
    int value;
  };
  struct Text {
    const char* name;
    const char* value;
  };
  // Written without quotes, as JSON numbers. The script adds them up, and with strings its + would
  // join digits: 16 + 40 has to be 56, not "1640".
  const Number numbers[] = {
      {.name = "margin", .value = L::kMargin},
      {.name = "cellWidth", .value = L::kCellWidth},
      {.name = "cellHeight", .value = L::kCellHeight},
      {.name = "baseline", .value = L::kBaseline},
      {.name = "letterSize", .value = L::kLetterSize},
      {.name = "labelDigitWidth", .value = L::kLabelDigitWidth},
      {.name = "labelGap", .value = L::kLabelGap},
      {.name = "lineHeight", .value = L::kLineHeight},
      {.name = "lineCharWidth", .value = L::kLineCharWidth},
      {.name = "lineSize", .value = L::kLineSize},
      {.name = "lineBaseline", .value = L::kLineBaseline},
      {.name = "swatchSize", .value = L::kSwatchSize},
      {.name = "swatchGap", .value = L::kSwatchGap},
      {.name = "sectionGap", .value = L::kSectionGap},
      {.name = "outlineWidth", .value = L::kOutlineWidth},
  };
  const Text texts[] = {
      {.name = "background", .value = L::kBackground},
      {.name = "letterColour", .value = L::kLetterColour},
      {.name = "labelColour", .value = L::kLabelColour},
      {.name = "outlineColour", .value = L::kOutlineColour},
  };
  // Each entry below brings a comma after it, so neither loop needs to know which entry is the
  // last.
  std::string out = "{";
  for (const Number& n : numbers)
    out += scriptString(n.name) + ':' + std::to_string(n.value) + ',';
  for (const Text& t : texts) out += scriptString(t.name) + ':' + scriptString(t.value) + ',';
  // Overwrites the comma after the last entry with the closing brace. This relies on there being
  // at least one entry; with none it would replace the opening brace.
  out.back() = '}';
  return out;
}

// Everything the script needs to draw a chosen hit, as one JSON object: the letters, the way they
// run, the context, the layout, the words with their looks, and the hits. The key names are shared
// with kScript, which reads them as data.letters, data.looks and so on. A hit's series and
// direction are left out, because the script takes the hit's line of text from its button.
std::string pageData(const GridPicture& p) {
  // A copy, since p.letters is only a view of the caller's letters. Each letter is replaced by
  // exactly one other char, so the length and the places stay as they were and a hit's cells still
  // point at the right letters.
  std::string shown(p.letters);
  for (char& c : shown) c = displayable(c);
  // A contextRows of null makes the script draw every row; a number limits it to the rows around
  // the hit. The same value serves whatever hit is chosen. `reversed` only affects the row labels:
  // with 100 letters, cell 0 is labelled 100 when reversed and 1 when not.
  std::string out = "{\"letters\":" + scriptString(shown) +
                    ",\"reversed\":" + (p.reversed ? "true" : "false") + ",\"contextRows\":" +
                    (p.contextRows ? std::to_string(*p.contextRows) : "null") +
                    ",\"layout\":" + layoutData() + ",\"words\":[";
  // The comma goes before each word but the first, so an empty list gives [] and not a stray
  // comma. The order has to stay that of p.words, as a hit names its word by index.
  for (std::size_t w = 0; w < p.words.size(); ++w)
    out += (w ? "," : "") + scriptString(p.words[w]);
  // Each word's look: its colour, and its outline's dashes ("" solid) or null.
  out += "],\"looks\":[";
  // One look a word, in the same order as the words, so the script uses a hit's word number for
  // both lists.
  for (std::size_t w = 0; w < p.words.size(); ++w) {
    // The look depends on the word's index alone, so the colour here is the one gridPage gives the
    // edge of the hit's button. Word 3 is "#4b96ff" without an outline, so its dashes are null;
    // word 12 is past the twelve colours and takes "#ff2dff" again with a solid outline, dashes
    // ""; word 24 has the same colour with "5 3".
    const WordLook look = wordLook(w);
    out += std::string(w ? "," : "") + "{\"colour\":" + scriptString(look.colour) +
           ",\"dashes\":" + (look.outlined ? scriptString(look.dashes) : "null") + '}';
  }
  out += "],\"hits\":[";
  // In the order of picture.hits, because the button of hit h carries h as data-hit and the script
  // uses it as an index into this list.
  for (std::size_t h = 0; h < p.hits.size(); ++h) {
    const GridHit& hit = p.hits[h];
    // The script takes the skip as the row width and divides by it, so it has to be at least 1.
    // Cells 3, 10 and 17 at skip 7 then fall in column 3 of rows 0, 1 and 2, one under the other.
    out += std::string(h ? "," : "") + "{\"word\":" + std::to_string(hit.word) +
           ",\"skip\":" + std::to_string(hit.skip) + ",\"cells\":[";
    // Cells are indexes from 0, not positions in the text; the script works out positions itself
    // for the labels. The list must not be empty, as the script scrolls to the first cell.
    for (std::size_t k = 0; k < hit.cells.size(); ++k)
      out += (k ? "," : "") + std::to_string(hit.cells[k]);
    out += "]}";
  }
  return out + "]}";
}

// The script and the markup of gridPage lean on some of these rules. #grid has a limited height
// and its own overflow, which makes it the box whose scrollTop and scrollLeft the script sets to
// bring a hit into view. The chosen button is shown through aria-pressed, which the script
// switches. A hit's button sets its left edge colour in its style attribute, which outranks the
// rules here, so the edge keeps the word's colour while the button is pressed.
constexpr char kStyle[] = R"(
body { font-family: sans-serif; margin: 16px; color: #1a1a1a; background: #f6f6f6; }
h1 { font-size: 18px; margin: 0 0 12px; overflow-wrap: anywhere; }
h2 { font-size: 15px; margin: 0 0 8px; }
main { display: flex; gap: 24px; align-items: flex-start; }
nav { flex: 0 0 auto; max-height: 90vh; overflow: auto; }
nav ol { list-style: none; padding: 0; margin: 0; }
nav button { font: 14px monospace; text-align: left; width: 100%; cursor: pointer;
             background: #fff; border: 1px solid #c8c8c8; border-left: 12px solid #c8c8c8;
             padding: 4px 8px; margin: 2px 0; }
nav button[aria-pressed="true"] { background: #e4e8ff; border-color: #404a80; }
#grid { flex: 1 1 auto; overflow: auto; max-height: 90vh; background: #fff; }
#grid svg { display: block; }
)";

// Draws a chosen hit's grid with the sizes and colours of the SVG picture (data.layout).
constexpr char kScript[] = R"js(
"use strict";
(() => {
  const data = JSON.parse(document.getElementById("grid-data").textContent);
  const L = data.layout;
  const NS = "http://www.w3.org/2000/svg";
  const view = document.getElementById("grid");
  const everyHit = view.firstElementChild;
  const n = data.letters.length;
  const name = document.querySelector("h1").textContent;
  const positionOf = (cell) => (data.reversed ? n - cell : cell + 1);

  function add(parent, tag, attributes, text) {
    const node = document.createElementNS(NS, tag);
    for (const [key, value] of Object.entries(attributes)) node.setAttribute(key, value);
    if (text !== undefined) node.textContent = text;
    parent.appendChild(node);
    return node;
  }

  function rowsLine(width) {
    return "Rows of " + width + (width === 1 ? " letter" : " letters") +
      ", each led by the position of its first letter";
  }

  // The runs of rows drawn, [first, end): those within data.contextRows of a hit's row, a gap of
  // one row (between runs or at an end) drawn as well, as the SVG picture's drawnRows does.
  function drawnRows(hit, width, allRows) {
    if (data.contextRows === null) return [[0, allRows]];
    const context = data.contextRows;
    const hitRows = [...new Set(hit.cells.map((cell) => Math.floor(cell / width)))]
      .sort((a, b) => a - b);
    const spans = [];
    for (const row of hitRows) {
      const first = Math.max(0, row - context);
      const end = Math.min(allRows, row + 1 + context);
      const last = spans[spans.length - 1];
      if (last && first <= last[1] + 1) last[1] = Math.max(last[1], end);
      else spans.push([first, end]);
    }
    if (spans[0][0] === 1) spans[0][0] = 0;
    if (spans[spans.length - 1][1] + 1 === allRows) spans[spans.length - 1][1] = allRows;
    return spans;
  }

  function leftOutLine(first, end) {
    const count = end - first;
    return count + (count === 1 ? " row" : " rows") + " not drawn (rows " + (first + 1) +
      " to " + end + ")";
  }

  function lookRect(parent, cls, x, y, width, height, look) {
    const attributes = {class: cls, x, y, width, height, fill: look.colour};
    if (look.dashes !== null) {
      const inset = Math.floor(L.outlineWidth / 2);
      Object.assign(attributes, {x: x + inset, y: y + inset, width: width - 2 * inset,
        height: height - 2 * inset, stroke: L.outlineColour, "stroke-width": L.outlineWidth});
      if (look.dashes !== "") attributes["stroke-dasharray"] = look.dashes;
    }
    return add(parent, "rect", attributes);
  }

  function drawHit(hit, line) {
    const width = hit.skip;
    const allRows = Math.ceil(n / width);
    const spans = drawnRows(hit, width, allRows);
    // Each drawn row's slot from the grid's top, and the rows left out with theirs.
    const slotOf = new Map();
    const leftOut = [];
    let slot = 0;
    let previousEnd = 0;
    for (const [first, end] of spans) {
      if (first > previousEnd) leftOut.push([previousEnd, first, slot++]);
      for (let row = first; row < end; ++row) slotOf.set(row, slot++);
      previousEnd = end;
    }
    if (previousEnd < allRows) leftOut.push([previousEnd, allRows, slot++]);
    const drawn = slotOf.size;
    const lines = [rowsLine(width)];
    if (drawn < allRows) {
      lines.push(drawn + " of " + allRows + " rows drawn: those within " + data.contextRows +
        (data.contextRows === 1 ? " row" : " rows") + " of a hit's letters");
    }
    lines.push(line);
    const look = data.looks[hit.word];
    const legend = data.words[hit.word] + ": this hit";
    const title = data.words[hit.word] + ", word " + (hit.word + 1) + " of " + data.words.length;
    const gridLeft = L.margin + String(n).length * L.labelDigitWidth + L.labelGap;
    const legendTop = L.margin + lines.length * L.lineHeight + L.sectionGap;
    const gridTop = legendTop + L.lineHeight + L.sectionGap;
    const pictureWidth = L.margin + Math.max(gridLeft - L.margin + width * L.cellWidth,
      L.swatchSize + L.swatchGap + legend.length * L.lineCharWidth,
      ...leftOut.map(([first, end]) => gridLeft - L.margin +
        leftOutLine(first, end).length * L.lineCharWidth),
      ...lines.map((text) => text.length * L.lineCharWidth)) + L.margin;
    const pictureHeight = gridTop + slot * L.cellHeight + L.margin;

    const svg = document.createElementNS(NS, "svg");
    for (const [key, value] of Object.entries({width: pictureWidth, height: pictureHeight,
      viewBox: "0 0 " + pictureWidth + " " + pictureHeight})) svg.setAttribute(key, value);
    add(svg, "title", {}, "readout grid: " + name + ", " + line);
    add(svg, "rect", {class: "background", width: "100%", height: "100%", fill: L.background});
    const textGroup = (className) => add(svg, "g", {class: className,
      "font-family": "monospace", "font-size": L.lineSize, fill: L.letterColour});
    const caption = textGroup("caption");
    lines.forEach((text, k) => add(caption, "text", {x: L.margin,
      y: L.margin + k * L.lineHeight + L.lineBaseline}, text));
    const key = textGroup("legend");
    const swatch = lookRect(key, "swatch", L.margin,
      legendTop + (L.lineHeight - L.swatchSize) / 2, L.swatchSize, L.swatchSize, look);
    add(swatch, "title", {}, title);
    add(key, "text", {x: L.margin + L.swatchSize + L.swatchGap,
      y: legendTop + L.lineBaseline}, legend);

    const top = (cell) => gridTop + slotOf.get(Math.floor(cell / width)) * L.cellHeight;
    const left = (cell) => gridLeft + (cell % width) * L.cellWidth;
    const marks = add(add(svg, "g", {class: "marks"}), "g", {class: "word"});
    add(marks, "title", {}, title);
    for (const cell of hit.cells)
      lookRect(marks, "mark", left(cell), top(cell), L.cellWidth, L.cellHeight, look);
    const grid = add(svg, "g", {class: "grid", "font-family": "monospace",
      "font-size": L.letterSize, fill: L.letterColour});
    for (const [first, end, at] of leftOut) {
      add(grid, "text", {class: "left-out", x: gridLeft, y: gridTop + at * L.cellHeight +
        L.baseline, "font-size": L.lineSize, fill: L.labelColour}, leftOutLine(first, end));
    }
    for (const [row, at] of slotOf) {
      const start = row * width;
      const count = Math.min(width, n - start);
      const y = gridTop + at * L.cellHeight + L.baseline;
      add(grid, "text", {class: "label", x: gridLeft - L.labelGap, y, "text-anchor": "end",
        fill: L.labelColour}, String(positionOf(start)));
      const places = [];
      for (let col = 0; col < count; ++col)
        places.push(gridLeft + col * L.cellWidth + Math.floor(L.cellWidth / 2));
      add(grid, "text", {class: "row", x: places.join(" "), y, "text-anchor": "middle"},
        data.letters.substr(start, count).replace(/ /g, "\u00a0"));
    }
    view.replaceChildren(svg);
    // The hit in the middle of the view, wherever it is in a tall or wide grid.
    const rowsTop = Math.min(...hit.cells.map(top));
    const rowsBottom = Math.max(...hit.cells.map(top)) + L.cellHeight;
    view.scrollTop = (rowsTop + rowsBottom - view.clientHeight) / 2;
    view.scrollLeft = left(hit.cells[0]) - view.clientWidth / 2;
  }

  // A book's list holds tens of thousands of hits: only the two buttons that change are touched.
  let chosen = document.querySelector("nav > button");
  document.querySelector("nav").addEventListener("click", (event) => {
    const button = event.target.closest("button");
    if (!button) return;
    chosen.setAttribute("aria-pressed", "false");
    button.setAttribute("aria-pressed", "true");
    chosen = button;
    if (button.dataset.hit === undefined) view.replaceChildren(everyHit);
    else drawHit(data.hits[Number(button.dataset.hit)], button.textContent);
  });
})();
)js";

}  // namespace

// Puts the page together in one string: head with style, the list of buttons, the picture of all
// hits, the data and last the script. The element names, ids and attributes written here are the
// ones kScript looks up, so the two change together.
std::string gridPage(const GridPicture& picture) {
  // Escaped once for both the title and the heading. The script reads the name back from the h1 as
  // plain text, where the browser has already undone the escapes, and uses it in the title of the
  // picture it draws.
  const std::string name = markupText(picture.name);
  // The policy stops the page from loading anything, and its two exceptions let the inline style,
  // the buttons' style attributes and the inline script work. It stands before the style and the
  // script because a policy in a meta element does not cover what comes before it. The button for
  // all hits is a direct child of nav, which is how the script finds the one that is pressed at
  // the start; it has no data-hit, which tells the script to put the first picture back.
  std::string page =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
      "style-src 'unsafe-inline'; script-src 'unsafe-inline'\">\n"
      "<title>readout grid: " +
      name + "</title>\n<style>" + kStyle + "</style>\n</head>\n<body>\n<h1>" + name +
      "</h1>\n<main>\n<nav aria-label=\"Hits\">\n<h2>Hits</h2>\n"
      "<button type=\"button\" aria-pressed=\"true\">All hits, rows of " +
      std::to_string(picture.width) + "</button>\n<ol>\n";
  for (std::size_t h = 0; h < picture.hits.size(); ++h) {
    const GridHit& hit = picture.hits[h];
    // The line is escaped for markup here, and the script gets it back unescaped from the button's
    // textContent for the caption of the hit's grid. data-hit counts from 0, as the hits in
    // pageData do.
    page += "<li><button type=\"button\" aria-pressed=\"false\" data-hit=\"" + std::to_string(h) +
            "\" style=\"border-left-color:" + wordLook(hit.word).colour + "\">" +
            markupText(hitLine(picture, hit)) + "</button></li>\n";
  }
  // The picture has to be the first element inside the section, since the script keeps that
  // element to show it again later. The data goes in without markupText: a browser does not decode
  // entities inside a script element, so scriptString's own escapes do that work. Its type keeps
  // the browser from running it as code. The script comes last because it runs as soon as it is
  // read and looks up the grid, the data and the buttons at once.
  page += "</ol>\n</nav>\n<section id=\"grid\" aria-label=\"Grid\">\n" + gridSvg(picture) +
          "</section>\n</main>\n<script type=\"application/json\" id=\"grid-data\">" +
          pageData(picture) + "</script>\n<script>" + kScript + "</script>\n</body>\n</html>\n";
  return page;
}

}  // namespace companion
