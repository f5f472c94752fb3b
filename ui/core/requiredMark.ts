// A required field's label carries the mark the user and role forms have always shown.
export const requiredLabel = (label: string) => `${label} *`
