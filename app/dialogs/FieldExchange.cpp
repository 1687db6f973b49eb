// The field exchange of the dialogs: values to fields, fields to values with their checks, and
// the refusal that prompts and puts the operator back on the field.
#include "app/dialogs/FieldExchange.h"

#include <QLineEdit>

#include "app/Prompter.h"
#include "app/dialogs/DialogSupport.h"

void FieldExchange::AddInt(QLineEdit* field, int* value, int low, int high) {
  Add(field, {FieldKind::Int, double(low), double(high), true}, [value] { return double(*value); },
      [value](double v) { *value = static_cast<int>(v); });
}

void FieldExchange::AddIntAnyValue(QLineEdit* field, int* value) {
  Add(field, {FieldKind::Int, 0.0, 0.0, false}, [value] { return double(*value); },
      [value](double v) { *value = static_cast<int>(v); });
}

void FieldExchange::AddReal(QLineEdit* field, float* value, float low, float high) {
  Add(field, {FieldKind::Real, double(low), double(high), true}, [value] { return double(*value); },
      [value](double v) { *value = static_cast<float>(v); });
}

void FieldExchange::AddIntRealRange(QLineEdit* field, int* value, double low, double high) {
  Add(field, {FieldKind::IntRealRange, low, high, true}, [value] { return double(*value); },
      [value](double v) { *value = static_cast<int>(v); });
}

void FieldExchange::Add(QLineEdit* field, const FieldRule& rule, std::function<double()> get,
                        std::function<void(double)> set) {
  entries_.push_back({field, rule, std::move(get), std::move(set)});
}

void FieldExchange::ToControls() const {
  for (const Entry& e : entries_) {
    if (!e.field) continue;
    const double v = e.get();
    e.field->setText(Utf8(e.rule.kind == FieldKind::Real ? FormatFieldReal(v)
                                                         : FormatFieldInt(static_cast<int>(v))));
  }
}

bool FieldExchange::FromControls() const { return Run(true); }
bool FieldExchange::Check() const { return Run(false); }

bool FieldExchange::Run(bool store) const {
  if (store) refused_ = nullptr;
  for (const Entry& e : entries_) {
    if (!e.field) continue;
    const FieldVerdict verdict = CheckField(ToUtf8(e.field->text()), e.rule);
    if (!verdict.ok) {
      if (store) {
        refused_ = e.field;
        RefuseField(e.field, verdict.prompt);
      }
      return false;
    }
    if (store) e.set(verdict.value);
  }
  return true;
}

void RefuseField(QLineEdit* field, const std::string& prompt) {
  PromptText(prompt, PromptButtons::Ok, PromptIcon::Warning);
  if (field == nullptr) return;
  field->setFocus(Qt::OtherFocusReason);
  field->selectAll();
}
