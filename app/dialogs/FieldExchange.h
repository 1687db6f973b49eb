// The exchange between a dialog's number fields and the values behind them. Fields are listed in
// their exchange order; ToControls() shows the values, FromControls() reads and checks each field
// in that order. The first field that does not read or lies outside its range gets the prompt
// (through the prompter), takes the focus and stops the exchange; the fields before it have been
// stored, it and the ones after it keep their values. A page that fails keeps the operator on it.
#pragma once

#include <QLineEdit>
#include <QPointer>
#include <functional>
#include <vector>

#include "app/dialogs/FieldChecks.h"

class FieldExchange {
 public:
  // Integer field in low..high with the integer-range prompt.
  void AddInt(QLineEdit* field, int* value, int low, int high);
  // Integer field with no range.
  void AddIntAnyValue(QLineEdit* field, int* value);
  // Real-number field in low..high with the real-range prompt; shown as "%g".
  void AddReal(QLineEdit* field, float* value, float low, float high);
  // Integer field whose range is checked as a real number (real-range prompt).
  void AddIntRealRange(QLineEdit* field, int* value, double low, double high);
  // Any other value: get() shows it, set() stores what read; the rule says how it reads.
  void Add(QLineEdit* field, const FieldRule& rule, std::function<double()> get,
           std::function<void(double)> set);

  // Every field's text from its value.
  void ToControls() const;
  // Reads and checks every field in order, enabled or not, shown or not. False after the first
  // refusal, which has prompted and focused its field.
  bool FromControls() const;
  // The same without storing anything: true when every field reads and lies in its range.
  bool Check() const;
  // The field the last FromControls() refused (null when it passed), so that a page shown again
  // after a refused tab change can put the focus back on it.
  QLineEdit* LastRefused() const { return refused_; }

 private:
  struct Entry {
    QPointer<QLineEdit> field;
    FieldRule rule;
    std::function<double()> get;
    std::function<void(double)> set;
  };
  bool Run(bool store) const;
  std::vector<Entry> entries_;
  mutable QPointer<QLineEdit> refused_;
};

// Shows the prompt of a refused field through the prompter and puts the focus back on it, with
// its text selected, as the operator expects after a wrong entry.
void RefuseField(QLineEdit* field, const std::string& prompt);
