// Grows into the interface's start-up.
export {}
