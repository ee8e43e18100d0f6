#include "platform/qt/metafile/qt_text_run.h"

#include <QRawFont>
#include <QTextOption>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>

namespace tz::qt {

namespace {

// Placing each character costs a pass over the line's script runs. Beyond this many characters
// times runs (a string that changes script at nearly every letter) the line is drawn as the
// engine laid it out, its natural spacing for the record's.
constexpr std::int64_t kPlacementWork = std::int64_t{1} << 20;

// One glyph as the engine laid it out: the run it came from (font and decorations), its place
// on the line, and the cluster it belongs to.
struct LaidGlyph {
  std::size_t run;
  quint32 index;
  QPointF position;
  std::size_t cluster;
};

// The line's glyphs by cluster: the characters that the engine drew as one (a ligature, a letter
// and its marks), in the string's order.
struct Clusters {
  std::vector<QGlyphRun> runs;
  std::vector<LaidGlyph> glyphs;
  std::vector<std::vector<std::size_t>> characters;

  // Whether the last cluster, whose glyphs end the list, has this glyph.
  bool LastHas(const QGlyphRun& run, quint32 index, QPointF position) const {
    for (auto g = glyphs.rbegin(); g != glyphs.rend() && g->cluster + 1 == characters.size(); ++g) {
      if (g->index == index && g->position == position && runs[g->run].rawFont() == run.rawFont()) {
        return true;
      }
    }
    return false;
  }

  // Character `i` and the glyphs the engine gave it. A character whose glyphs the last cluster
  // has already (the second letter of a ligature), or that has none, joins that cluster.
  void Add(std::size_t i, const QList<QGlyphRun>& found) {
    bool joins = !characters.empty() && found.isEmpty();
    for (const QGlyphRun& run : found) {
      const auto indexes = run.glyphIndexes();
      const auto positions = run.positions();
      for (qsizetype k = 0; k < indexes.size(); ++k) {
        joins = joins || LastHas(run, indexes[k], positions[k]);
      }
    }
    if (!joins) characters.emplace_back();
    characters.back().push_back(i);
    for (const QGlyphRun& run : found) {
      runs.push_back(run);
      const auto indexes = run.glyphIndexes();
      const auto positions = run.positions();
      for (qsizetype k = 0; k < indexes.size(); ++k) {
        if (LastHas(run, indexes[k], positions[k])) continue;
        glyphs.push_back({runs.size() - 1, indexes[k], positions[k], characters.size() - 1});
      }
    }
  }
};

Clusters FindClusters(const QTextLine& line, const std::vector<RunCharacter>& characters) {
  Clusters clusters;
  int at = 0;
  for (std::size_t i = 0; i < characters.size(); ++i) {
    const int length = static_cast<int>(characters[i].text.size());
    clusters.Add(i, length > 0 ? line.glyphRuns(at, length) : QList<QGlyphRun>());
    at += length;
  }
  return clusters;
}

}  // namespace

TextRun::TextRun(const std::vector<RunCharacter>& characters, const QFont& font, bool right_to_left,
                 double extra) {
  QString text;
  for (const RunCharacter& c : characters) text += c.text;
  layout_.setText(text);
  layout_.setFont(font);
  QTextOption option;
  option.setTextDirection(right_to_left ? Qt::RightToLeft : Qt::LeftToRight);
  option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
  option.setWrapMode(QTextOption::NoWrap);
  layout_.setTextOption(option);
  layout_.beginLayout();
  line_ = layout_.createLine();
  layout_.endLayout();
  if (!line_.isValid()) return;
  width_ = line_.horizontalAdvance();
  const bool spaced =
      extra != 0 || std::any_of(characters.begin(), characters.end(),
                                [](const RunCharacter& c) { return c.advance.has_value(); });
  const auto runs = std::max<std::int64_t>(line_.glyphRuns().size(), 1);
  if (spaced && static_cast<std::int64_t>(characters.size()) * runs <= kPlacementWork) {
    Place(characters, extra);
  }
}

void TextRun::Place(const std::vector<RunCharacter>& characters, double extra) {
  const Clusters clusters = FindClusters(line_, characters);
  const std::size_t count = clusters.characters.size();
  // The clusters from left to right as the engine placed them, each as wide as the distance to
  // the next one; each cell as wide as the record says, or that natural width plus the extra.
  std::vector<double> left(count, std::numeric_limits<double>::infinity());
  for (const LaidGlyph& g : clusters.glyphs) {
    left[g.cluster] = std::min(left[g.cluster], g.position.x());
  }
  std::vector<std::size_t> order(count);
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return left[a] < left[b]; });
  std::vector<double> cell_left(count, 0);
  double x = 0;
  for (std::size_t k = 0; k < count; ++k) {
    const std::size_t c = order[k];
    const double next = k + 1 < count ? left[order[k + 1]] : width_;
    const double natural = std::isinf(left[c]) ? 0 : next - left[c];
    double cell = 0;
    bool given = true;
    for (std::size_t i : clusters.characters[c]) {
      given = given && characters[i].advance.has_value();
      cell += characters[i].advance.value_or(0);
    }
    if (!given) cell = natural + extra * static_cast<double>(clusters.characters[c].size());
    cell_left[c] = x;
    x += cell;
  }
  width_ = x;
  placed_ = true;
  // The glyphs moved with their cluster; those of one engine run stay in one run to draw.
  for (std::size_t g = 0; g < clusters.glyphs.size();) {
    const std::size_t from = clusters.glyphs[g].run;
    QList<quint32> indexes;
    QList<QPointF> positions;
    for (; g < clusters.glyphs.size() && clusters.glyphs[g].run == from; ++g) {
      const LaidGlyph& glyph = clusters.glyphs[g];
      indexes.push_back(glyph.index);
      positions.push_back(
          QPointF(cell_left[glyph.cluster] + glyph.position.x() - left[glyph.cluster],
                  glyph.position.y() - line_.ascent()));
    }
    QGlyphRun run = clusters.runs[from];
    run.setGlyphIndexes(indexes);
    run.setPositions(positions);
    placed_runs_.push_back(run);
  }
}

void TextRun::Draw(QPainter& painter, double x, double baseline) const {
  if (!line_.isValid()) return;
  if (!placed_) {
    line_.draw(&painter, QPointF(x, baseline - line_.ascent()));
    return;
  }
  for (const QGlyphRun& run : placed_runs_) painter.drawGlyphRun(QPointF(x, baseline), run);
}

}  // namespace tz::qt
