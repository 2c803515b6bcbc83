// SPDX-License-Identifier: MIT

#pragma once

#include "gui/look.h"

#include <QApplication>
#include <QtTest>

// The main of a window test: QTEST_MAIN's, with the suite's style set on the
// application before the test object and its windows are made, as the
// program sets it.
#define VASKEREL_WINDOW_TEST_MAIN(TestObject)                                                      \
    int main(int argc, char* argv[]) {                                                             \
        QApplication application(argc, argv);                                                      \
        application.setAttribute(Qt::AA_Use96Dpi, true);                                           \
        vaskerel::UseSuiteStyle();                                                                 \
        TestObject test;                                                                           \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
