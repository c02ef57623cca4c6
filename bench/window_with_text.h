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
#include "run_form.h"
#include "sample_text.h"

namespace voskelin::bench {

// Paragraphs of ordinary sentences, Chars units in all.
inline QString paragraphs(size_t Chars, TextKind Kind = TextKind::Ascii) {
  return sampleOf(Kind, static_cast<qsizetype>(Chars), 600);
}

inline std::unique_ptr<Tform1> shownWindow(CloudForm Form = {}) {
  auto form = std::make_unique<Tform1>();
  chooseForm(*form, Form);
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

inline std::unique_ptr<Tform1> windowWithText(size_t Chars, const RunForm& Run = {}) {
  auto form = shownWindow(Run.form);
  form->memText->setFocus();
  // The text comes in as a paste does, the user's edit that converts at
  // once; the key's release offers its cloud.
  const QString text = paragraphs(Chars, Run.text);
  form->memText->model().replace(0, form->memText->model().size(), text);
  releaseKey(form->memText);
  // In the middle, between characters.
  qsizetype middle = static_cast<qsizetype>(Chars / 2);
  if (middle < text.size() && text[middle].isLowSurrogate()) ++middle;
  form->memText->setCursorPosition(middle);
  paintNow(form->memText);
  paintNow(form->memBinary);
  return form;
}

}  // namespace voskelin::bench
