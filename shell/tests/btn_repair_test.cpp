// Tests of the button file's repair operations (filled in as they come).
