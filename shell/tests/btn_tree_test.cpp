// Tests of the button file's tree operations (filled in as they come).
