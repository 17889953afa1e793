// The page's entry point: shows the login form once the script runs.
import { startPage } from './page';

startPage(document);
