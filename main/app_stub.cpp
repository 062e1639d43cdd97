// Placeholder until start-up and the main menu exist.
