#include "ProgramFolders.h"

#include "ConfiguratorState.h"

#include <QDir>

void ProgramFolders::create(const ConfiguratorState &state)
{
    for (const QString &folder : {state.Path_Master, state.Path_Projects, state.Path_Language})
        QDir().mkpath(folder);
}
