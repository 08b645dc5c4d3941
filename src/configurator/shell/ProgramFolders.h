#pragma once

class ConfiguratorState;

// The folders beside the executable: MASTER (firmware), PROJECTS (configurations) and LANGUAGE
// (language files and flags).
class ProgramFolders {
public:
    // Creates each of the three folders that does not exist yet. A folder that cannot be created
    // is not reported here; the operations that need it fail later with their own message.
    static void create(const ConfiguratorState &state);
};
