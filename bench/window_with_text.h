// SPDX-License-Identifier: MIT
// The converter window as the typing cases find it: shown, auto-copy on, a
// text of paragraphs in the text memo with its cloud shown, the caret in the
// middle, both memos painted.
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <memory>
#include <string>

#include "ansi.h"
#include "form1.h"
#include "sample_text.h"

namespace voskelin::bench {

// Paragraphs of ordinary sentences, Chars characters in all.
inline QString paragraphs(size_t Chars) {
  std::string text = sampleText(Chars);
  for (size_t i = 600; i < text.size(); i += 601) text[i] = '\n';
  return platform::fromAnsi(text);
}

inline std::unique_ptr<Tform1> shownWindow() {
  auto form = std::make_unique<Tform1>();
  form->mmCTC->setChecked(true);
  form->show();
  QApplication::processEvents();
  return form;
}

// Paints the memo now: its visible lines are laid out and drawn.
inline void paintNow(QWidget* Memo) {
  Memo->repaint();
  QApplication::processEvents();
}

// The release of a key that types nothing (Shift).
inline void releaseKey(QWidget* Memo) {
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
  QApplication::sendEvent(Memo, &release);
}

inline std::unique_ptr<Tform1> windowWithText(size_t Chars) {
  auto form = shownWindow();
  form->memText->setFocus();
  // The text comes in as a paste does, the user's edit that converts at
  // once; the key's release offers its cloud.
  form->memText->model().replace(0, form->memText->model().size(), paragraphs(Chars));
  releaseKey(form->memText);
  form->memText->setCursorPosition(static_cast<int>(Chars / 2));
  paintNow(form->memText);
  paintNow(form->memBinary);
  return form;
}

}  // namespace voskelin::bench
