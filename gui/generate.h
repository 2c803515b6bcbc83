// SPDX-License-Identifier: MIT

#pragma once

#include "core/generator/drawnumber.h"
#include "gui/formwindow.h"

#include <QElapsedTimer>
#include <QString>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSlider;

namespace vaskerel {

// The generator window, Ostrevan: a count box and a slider that follow each
// other, a generation run that fills the output box while a progress bar and
// a counter button follow it, two copy buttons, clearing, About and the way
// to the securer.
//
// The output box's text, the bar's value and maximum and the counter's
// caption are kept here as the window's own state; the handlers read and
// write that state, and the widgets show it. Outside a run the widgets are
// brought up to date at once; during a run at most once a frame (about
// 16 ms), with a synchronous repaint, and always when the run ends.
class Generate final : public FormWindow {
    Q_OBJECT

public:
    Generate();
    ~Generate() override;
    Q_DISABLE_COPY_MOVE(Generate)

    void Form_Load() override;

    void TextCount_Change();
    void SliderCount_Change();
    void TextOutput_Change();
    void CommandGenerate_Click();
    void CommandClearText_Click();
    void CommandCopyOutput_Click();
    void CommandCopyCount_Click();
    void CommandAbout_Click();
    void CommandOpenSecure_Click();
    void CommandExit_Click();

    // The draw that runs use; the real DrawNumber unless replaced.
    void SetDrawOperation(DrawOperation draw);

    // The state the handlers see, which may run ahead of the widgets
    // while a run is going on.
    const QString& OutputText() const { return m_outputText; }
    int ProgressValue() const { return m_progressValue; }
    float ProgressMaximum() const { return m_progressMaximum; }
    QString CounterCaption() const;

    // Frames of the output box, bar and counter shown during the last run.
    int FramesPresented() const { return m_framesPresented; }

    // How the bar is shown when its maximum is not a whole number that
    // the widget can take: as a share of this many parts.
    static constexpr int kProgressParts = 1000000;

Q_SIGNALS:
    // TextOutput_Change has run to its end.
    void outputChanged();

protected:
    // After "Clear &Text": "&Generate Password", the next step, which makes
    // a new password where the old one was; while the count box is empty,
    // the count box.
    QWidget* FocusAfterDisabling(QWidget* disabled) override;

private:
    // Names the counter button for assistive technology: what it counts and the count.
    void NameCounter();
    class RunObserver;

    // Assigns the output box's text and runs its change handler.
    void SetOutputText(const QString& text);
    void AppendOutputCharacter(char c);
    void EndStep(int step);

    void ApplyOutputRule();
    void ApplyCountRule();

    // Brings the widgets up to date with the state above; during a run only
    // when a frame is due, unless forced.
    void Present(bool force);
    void ShowProgress();

    QPushButton* m_commandGenerate = nullptr;
    QLineEdit* m_textOutput = nullptr;
    QPushButton* m_commandClearText = nullptr;
    QLabel* m_labelCount = nullptr;
    QLabel* m_labelOutput = nullptr;
    QPushButton* m_commandCopyOutput = nullptr;
    QPushButton* m_commandCopyCount = nullptr;
    QPushButton* m_commandExit = nullptr;
    QPushButton* m_commandAbout = nullptr;
    QPushButton* m_commandOpenSecure = nullptr;
    QLabel* m_labelCredit = nullptr;
    QLineEdit* m_textCount = nullptr;
    QProgressBar* m_progressGenerate = nullptr;
    QSlider* m_sliderCount = nullptr;
    QPushButton* m_commandCounter = nullptr;

    DrawOperation m_draw;

    QString m_outputText;
    int m_progressValue = 0;
    float m_progressMaximum = 100.0f;
    int m_counterStep = 0; // 0 while the counter is blank

    bool m_outputShown = true;
    bool m_progressShown = true;
    bool m_counterShown = true;

    bool m_running = false;
    QElapsedTimer m_frameClock;
    int m_framesPresented = 0;
};

} // namespace vaskerel
