#pragma once
#include "views/ViewSnapshot.h"

#include <QString>

#include <functional>
#include <vector>

class QQmlEngine;

// The views of the program in named states, each drawn into one picture by the renderer of views (screens).
// Every window or panel adds its own group in a file of its own here, and lists it in Catalog::everything().
namespace mendra::screens {

struct Screen {
    QString group; // a folder: "controls", "keep-mine", ...
    QString name;  // the picture's file name without ".png"
    std::function<ViewSnapshot::Snapshot(QQmlEngine&)> render;

    QString path() const { return group + QLatin1Char('/') + name; }
};

class Catalog {
public:
    // Every group of the program.
    static Catalog everything();

    void add(const QString& group, const QString& name, std::function<ViewSnapshot::Snapshot(QQmlEngine&)> render);
    // A QML declaration of the Mendra.Ui module drawn on the paper colour with a margin around it.
    void addQml(const QString& group, const QString& name, const QString& qml);

    const std::vector<Screen>& screens() const { return screens_; }

private:
    std::vector<Screen> screens_;
};

// The groups.
void addControls(Catalog& catalog);
void addFixAnimation(Catalog& catalog);
void addHome(Catalog& catalog);
void addKeepMine(Catalog& catalog);
void addPill(Catalog& catalog);
void addPractice(Catalog& catalog);
void addSettings(Catalog& catalog);
void addSetup(Catalog& catalog);

} // namespace mendra::screens
