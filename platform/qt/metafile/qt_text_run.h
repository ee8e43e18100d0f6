// A metafile text record's string laid out as one run by Qt's text engine, so that letters come
// in their bidirectional order and join as their script joins them, each character keeping the
// advance the record gives it.
#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QPainter>
#include <QString>
#include <QTextLayout>
#include <optional>
#include <vector>

namespace tz::qt {

struct RunCharacter {
  QString text;
  // The distance to the next character's cell, in device pixels, where the record gives it.
  std::optional<double> advance;
};

class TextRun {
 public:
  // `characters` in the string's order. Those without an advance take their natural one plus
  // `extra`. A paragraph that reads right to left puts its first character on the right.
  TextRun(const std::vector<RunCharacter>& characters, const QFont& font, bool right_to_left,
          double extra);
  TextRun(const TextRun&) = delete;
  TextRun& operator=(const TextRun&) = delete;

  // The run's width: the sum of its cells.
  double Width() const { return width_; }
  // Draws the run with its left end at `x` and its baseline at `baseline`, in the painter's pen.
  void Draw(QPainter& painter, double x, double baseline) const;

 private:
  // The glyphs placed in their cells: each glyph keeps its place within its cluster (the
  // characters the engine drew as one, such as a ligature or a letter and its marks).
  void Place(const std::vector<RunCharacter>& characters, double extra);

  QTextLayout layout_;
  QTextLine line_;
  // False when the line is drawn as the engine laid it out.
  bool placed_ = false;
  std::vector<QGlyphRun> placed_runs_;
  double width_ = 0;
};

}  // namespace tz::qt
