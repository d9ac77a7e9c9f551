// Tests of the button file's disk operations (filled in as they come).
