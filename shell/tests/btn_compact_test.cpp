// Tests of the button file's compact operations (filled in as they come).
